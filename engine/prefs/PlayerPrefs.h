#pragma once
// The game's stored preferences: a static front that forwards to the current back end. Until a
// program sets one it is a process-wide in-memory store (what tests and the simulator use), and
// the static-state reset puts that default back, emptied.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/prefs/PrefsBackend.h"

namespace wg {

class PlayerPrefs {
public:
    // The back end stays owned by the caller and must outlive its use; nullptr restores the
    // default. Open commit scopes move along: the old back end commits what they held.
    static void SetBackend(PrefsBackend* backend);
    static PrefsBackend& Backend();

    static bool HasKey(std::string_view key) { return Backend().HasKey(key); }
    static void DeleteKey(std::string_view key) { Backend().DeleteKey(key); }
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) {
        return Backend().GetInt(key, defaultValue);
    }
    static void SetInt(std::string_view key, int32_t value) { Backend().SetInt(key, value); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
        return Backend().GetFloat(key, defaultValue);
    }
    static void SetFloat(std::string_view key, float value) { Backend().SetFloat(key, value); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Backend().GetString(key, defaultValue);
    }
    static void SetString(std::string_view key, std::string_view value) { Backend().SetString(key, value); }
    static void DeleteAll() { Backend().DeleteAll(); }
    static bool Commit() { return Backend().Commit(); }

private:
    friend class PrefsCommitScope;
    static void BeginCommitGroup();
    static void EndCommitGroup();
};

} // namespace wg
