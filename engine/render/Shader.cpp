/*
 * Gives each distinct property name a small integer id for the life of the process, and maps ids
 * back to names.
 */
#include "engine/render/Shader.h"

#include <deque>
#include <functional>
#include <unordered_map>

namespace wg {
namespace {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
    std::unordered_map<std::string, int, StringHash, std::equal_to<>> ids;
    std::deque<std::string> names; // deque: references handed out stay valid as it grows
};

Table& Properties() {
    static Table table;
    return table;
}

} // namespace

int Shader::PropertyToID(std::string_view name) {
    Table& t = Properties();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    t.names.emplace_back(name);
    // Taken after the append, so ids start at 1 and name n sits at index n - 1; 0 is never a valid
    // id.
    const int id = static_cast<int>(t.names.size());
    t.ids.emplace(t.names.back(), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    const Table& t = Properties();
    if (id < 1 || static_cast<size_t>(id) > t.names.size()) return none;
    return t.names[static_cast<size_t>(id - 1)];
}

} // namespace wg
