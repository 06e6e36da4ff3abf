/*
 * Implements the store over an ordered map in memory, where every call succeeds and the error text
 * is left untouched.
 */
#include "engine/prefs/KeyValueStorage.h"

namespace wg {

bool MemoryKeyValueStorage::Keys(std::vector<std::string>& out, std::string&) {
    out.clear();
    // Keys come out in the map's sorted order, not in the order they were set.
    for (const auto& [key, value] : _items) out.push_back(key);
    return true;
}

bool MemoryKeyValueStorage::Get(std::string_view key, std::string& out, bool& found, std::string&) {
    const auto it = _items.find(key);
    found = it != _items.end();
    // An absent key leaves out as the caller had it, so found must be checked first.
    if (found) out = it->second;
    return true;
}

bool MemoryKeyValueStorage::Set(std::string_view key, std::string_view value, std::string&) {
    _items.insert_or_assign(std::string(key), std::string(value));
    return true;
}

bool MemoryKeyValueStorage::Remove(std::string_view key, std::string&) {
    // Removing an absent key also counts as success.
    if (const auto it = _items.find(key); it != _items.end()) _items.erase(it);
    return true;
}

} // namespace wg
