#pragma once
// The browser's localStorage as a KeyValueStorage. Every call catches what the browser throws
// (storage disabled, full, private browsing) and returns it as the reason.
//
// Test hook (harmless in play): setting Module['wgStorageWritesLeft'] = n in the page lets n more
// writes through and refuses the rest, as if the page had closed there; the browser tests use it
// to cut a commit in half.
#include "engine/prefs/KeyValueStorage.h"

namespace wg {

class LocalStorage final : public KeyValueStorage {
public:
    bool Keys(std::vector<std::string>& out, std::string& error) override;
    bool Get(std::string_view key, std::string& out, bool& found, std::string& error) override;
    bool Set(std::string_view key, std::string_view value, std::string& error) override;
    bool Remove(std::string_view key, std::string& error) override;
};

} // namespace wg
