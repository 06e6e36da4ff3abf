#pragma once
// Preferences held in memory only: the simulator's and the tests' store, and the cache under the
// persistent stores, which add storage by overriding Commit.
#include "engine/prefs/PrefsBackend.h"
#include "engine/prefs/PrefsTable.h"

namespace wg {

class MemoryPrefsBackend : public PrefsBackend {
public:
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    void SetInt(std::string_view key, int32_t value) override;
    float GetFloat(std::string_view key, float defaultValue) const override;
    // A non-finite value is refused (logged): it has no form in the stored document.
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue) const override;
    // Bytes that are not UTF-8 are replaced and logged, so every store reads back the same text.
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteAll() override;
    bool Commit() override { return true; }

    const PrefsTable& Values() const { return _table; }

protected:
    PrefsTable& MutableValues() { return _table; }

private:
    // A key that is not UTF-8 is refused (logged); false when refused.
    static bool CheckKey(std::string_view key);

    PrefsTable _table;
};

} // namespace wg
