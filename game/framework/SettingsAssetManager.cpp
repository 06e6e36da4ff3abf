/*
 * Keeps one shared instance of each settings type in a process-wide list keyed by type. Start-up
 * fills the list in one step through Initialize, while FindOrLoad adds a type on its first
 * request; both reach LoadAsset through the entry's load function. Callers receive raw pointers
 * and the list keeps ownership.
 */
#include "game/framework/SettingsAssetManager.h"

#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/StaticState.h"

namespace wg {
namespace {
// A dozen settings types at most: a list searched in order costs less code than a hash table.
using AssetList = std::vector<std::pair<std::type_index, std::shared_ptr<void>>>;

void* FindIn(const AssetList& list, std::type_index type) {
    for (const auto& [t, asset] : list)
        if (t == type) return asset.get();
    return nullptr;
}

struct Registry {
    AssetList assets;
    bool initialized = false;
};

// Registers the static-state reset on the first call only, so the reset hook exists before
// anything can be stored.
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
    // Collected apart from the registry, so a failure at the third entry leaves the registry as it
    // was.
    AssetList loaded;
    for (const Entry& entry : types) {
        if (FindIn(loaded, entry.type)) {
            error = Describe(entry.path) + ": listed twice among the settings assets";
            return false;
        }
        std::shared_ptr<void> asset = entry.load(error);
        if (!asset) return false;
        loaded.emplace_back(entry.type, std::move(asset));
    }
    Registry& r = State();
    // Replaces the whole list, so assets loaded on demand earlier are released and pointers to
    // them end here.
    r.assets = std::move(loaded);
    r.initialized = true;
    return true;
}

bool SettingsAssetManager::IsInitialized() { return State().initialized; }

// Pointers handed out earlier dangle after this; the next request loads a fresh object.
void SettingsAssetManager::Clear() {
    Registry& r = State();
    r.assets.clear();
    r.initialized = false;
}

void* SettingsAssetManager::Find(std::type_index type) {
    return FindIn(State().assets, type);
}

// A failure is not remembered: each later request reads the file and logs again.
void* SettingsAssetManager::FindOrLoad(const Entry& entry) {
    if (void* found = Find(entry.type)) return found;
    std::string error;
    std::shared_ptr<void> asset = entry.load(error);
    if (!asset) {
        Log::Error(error);
        return nullptr;
    }
    // Taken before the move empties asset; growth of the list moves only the owners, so this
    // address stays valid.
    void* raw = asset.get();
    Add(entry.type, std::move(asset));
    return raw;
}

void SettingsAssetManager::Add(std::type_index type, std::shared_ptr<void> asset) {
    AssetList& assets = State().assets;
    if (!FindIn(assets, type)) assets.emplace_back(type, std::move(asset));
}

std::shared_ptr<void> SettingsAssetManager::LoadAsset(std::string_view path, std::shared_ptr<void> (*make)(),
                                                     bool (*read)(const Json&, SettingsReader&, void*), std::string& error) {
    SettingsReader reader(Describe(path));
    std::optional<Json> file = ReadFile(path, error);
    if (!file) return nullptr;
    std::shared_ptr<void> asset = make();
    // Either signal rejects the asset, and a reader that returns false without a recorded reason
    // still yields a message.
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
