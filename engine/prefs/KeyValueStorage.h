#pragma once
// A flat store of text values by text key, where each single write is atomic: the browser's
// localStorage (engine/web/LocalStorage), or memory in tests. Any call may fail (storage full,
// disabled, throwing in private browsing); a failure returns false with the reason.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wg {

class KeyValueStorage {
public:
    virtual ~KeyValueStorage() = default;
    virtual bool Keys(std::vector<std::string>& out, std::string& error) = 0;
    // `found` is false (and the call true) when the key is absent.
    virtual bool Get(std::string_view key, std::string& out, bool& found, std::string& error) = 0;
    virtual bool Set(std::string_view key, std::string_view value, std::string& error) = 0;
    virtual bool Remove(std::string_view key, std::string& error) = 0;
};

class MemoryKeyValueStorage : public KeyValueStorage {
public:
    bool Keys(std::vector<std::string>& out, std::string& error) override;
    bool Get(std::string_view key, std::string& out, bool& found, std::string& error) override;
    bool Set(std::string_view key, std::string_view value, std::string& error) override;
    bool Remove(std::string_view key, std::string& error) override;

    const std::map<std::string, std::string, std::less<>>& Items() const { return _items; }

private:
    std::map<std::string, std::string, std::less<>> _items;
};

} // namespace wg
