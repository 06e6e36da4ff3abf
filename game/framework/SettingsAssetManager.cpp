#include "game/framework/SettingsAssetManager.h"

#include <unordered_map>

#include "engine/core/Resources.h"
#include "engine/core/StaticState.h"

namespace wg {
namespace {
struct Registry {
    std::unordered_map<std::type_index, std::shared_ptr<void>> assets;
    bool initialized = false;
};

Registry& State() {
    static Registry registry;
    static const bool registered = [] {
        StaticState::RegisterReset("SettingsAssetManager", [] { SettingsAssetManager::Clear(); });
        return true;
    }();
    (void)registered;
    return registry;
}
} // namespace

bool SettingsAssetManager::Initialize(const std::vector<Entry>& types, std::string& error) {
    std::unordered_map<std::type_index, std::shared_ptr<void>> loaded;
    for (const Entry& entry : types) {
        if (loaded.count(entry.type) != 0) {
            error = Describe(entry.path) + ": listed twice among the settings assets";
            return false;
        }
        std::shared_ptr<void> asset = entry.load(error);
        if (!asset) return false;
        loaded.emplace(entry.type, std::move(asset));
    }
    Registry& r = State();
    r.assets = std::move(loaded);
    r.initialized = true;
    return true;
}

bool SettingsAssetManager::IsInitialized() { return State().initialized; }

void SettingsAssetManager::Clear() {
    Registry& r = State();
    r.assets.clear();
    r.initialized = false;
}

void* SettingsAssetManager::Find(std::type_index type) {
    Registry& r = State();
    const auto it = r.assets.find(type);
    return it == r.assets.end() ? nullptr : it->second.get();
}

void SettingsAssetManager::Add(std::type_index type, std::shared_ptr<void> asset) {
    State().assets.emplace(type, std::move(asset));
}

std::shared_ptr<void> SettingsAssetManager::LoadAsset(std::string_view path, std::shared_ptr<void> (*make)(),
                                                     bool (*read)(const Json&, SettingsReader&, void*), std::string& error) {
    SettingsReader reader(Describe(path));
    std::optional<Json> file = ReadFile(path, error);
    if (!file) return nullptr;
    std::shared_ptr<void> asset = make();
    if (!read(*file, reader, asset.get()) || reader.Failed()) {
        error = reader.Failed() ? reader.Error() : Describe(path) + ": could not be read";
        return nullptr;
    }
    return asset;
}

std::optional<Json> SettingsAssetManager::ReadFile(std::string_view path, std::string& error) {
    return Resources::ReadJson(path, error);
}

std::string SettingsAssetManager::Describe(std::string_view path) { return Resources::Store().Describe(path); }

} // namespace wg
