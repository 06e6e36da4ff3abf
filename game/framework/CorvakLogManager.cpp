/*
 * Filters log lines by category and formats those that pass. The filter is one file-wide bit mask,
 * which the static calls read and SetShownTypes replaces. The manager object only loads the
 * settings into that mask when it wakes, so lines logged earlier are dropped unless something else
 * has set the mask.
 */
#include "game/framework/CorvakLogManager.h"

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "game/framework/CorvakLogTypeSettings.h"
#include "game/framework/SettingsAssetManager.h"

namespace wg {
namespace {
// Must stay one above the highest category value, since IsKnown rejects anything from this number
// up.
constexpr int kTypeCount = 5;
uint32_t g_shownMask = 0;

bool IsKnown(CorvakLogType type) {
    const auto value = static_cast<int32_t>(type);
    return value >= 0 && value < kTypeCount;
}

// Call only after IsKnown: a negative or too large value would make the shift undefined. Events
// (3) gives 8.
uint32_t Bit(CorvakLogType type) { return 1u << static_cast<uint32_t>(type); }

void RegisterResetOnce() {
    // Registered on first change: before that there is nothing to put back.
    static const bool registered = [] {
        StaticState::RegisterReset("CorvakLogManager", [] { g_shownMask = 0; });
        return true;
    }();
    (void)registered;
}

std::string Prefix(CorvakLogType type) {
    std::string line;
    line += '[';
    line += EnumName(type);
    line += "] ";
    return line;
}

void AppendParameters(std::string& line, const CorvakLogManager::Parameters& parameters) {
    bool first = true;
    for (const auto& [key, value] : parameters) {
        if (!first) line += ", ";
        first = false;
        line += key;
        line += ": ";
        line += value;
    }
}
} // namespace

std::string_view EnumName(CorvakLogType type) {
    switch (type) {
    case CorvakLogType::Singleton: return "Singleton";
    case CorvakLogType::Analytics: return "Analytics";
    case CorvakLogType::Monetization: return "Monetization";
    case CorvakLogType::Events: return "Events";
    case CorvakLogType::IAP: return "IAP";
    }
    return {};
}

// The category is tested before any text is built, so a hidden line costs no string work; the
// other overloads do the same.
void CorvakLogManager::Log(CorvakLogType type, std::string_view message) {
    if (!IsShown(type)) return;
    std::string line = Prefix(type);
    line += message;
    wg::Log::Info(line);
}

void CorvakLogManager::Log(CorvakLogType type, std::string_view message, const GameObject* context) {
    if (!IsShown(type)) return;
    std::string line = Prefix(type);
    line += message;
    if (context) {
        line += " (";
        line += context->Name();
        line += ')';
    }
    wg::Log::Info(line);
}

void CorvakLogManager::Log(CorvakLogType type, const Parameters& parameters) {
    if (!IsShown(type)) return;
    std::string line = Prefix(type);
    AppendParameters(line, parameters);
    wg::Log::Info(line);
}

void CorvakLogManager::Log(CorvakLogType type, std::string_view message, const Parameters& parameters) {
    if (!IsShown(type)) return;
    std::string line = Prefix(type);
    line += message;
    line += " {";
    AppendParameters(line, parameters);
    line += '}';
    wg::Log::Info(line);
}

bool CorvakLogManager::IsShown(CorvakLogType type) { return IsKnown(type) && (g_shownMask & Bit(type)) != 0; }

// Builds the whole mask before storing it, so categories left out are switched off and an empty
// list silences everything. Analytics and Events give 2 | 8 = 10; duplicates set the same bit
// again.
void CorvakLogManager::SetShownTypes(const std::vector<CorvakLogType>& types) {
    RegisterResetOnce();
    uint32_t mask = 0;
    for (CorvakLogType type : types)
        if (IsKnown(type)) mask |= Bit(type);
    g_shownMask = mask;
}

CorvakLogManager* CorvakLogManager::GetInstance() { return s_instance.Get(); }

void CorvakLogManager::Awake() {
    s_instance.Set(*this);
    settings = SettingsAssetManager::GetSettingsAsset<CorvakLogTypeSettings>();
    // If the settings cannot be loaded, the mask keeps its current value.
    if (settings) SetShownTypes(settings->logTypes);
    gameObject().GetWorld().DontDestroyOnLoad(gameObject());
}

// Only the instance slot is cleared; the shown categories outlive the object.
void CorvakLogManager::OnDestroy() {
    s_instance.Clear(*this);
}

} // namespace wg
