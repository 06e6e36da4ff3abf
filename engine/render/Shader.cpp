#include "engine/render/Shader.h"

#include <vector>

namespace wg {
namespace {

// The id of a name is its place in the list plus one. A few dozen names, looked up once each by
// the callers that keep their ids: a search in order costs less code than a hash table.
std::vector<std::string>& Names() {
    static std::vector<std::string> names;
    return names;
}

} // namespace

int Shader::PropertyToID(std::string_view name) {
    std::vector<std::string>& names = Names();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i + 1);
    names.emplace_back(name);
    return static_cast<int>(names.size());
}

std::string Shader::PropertyName(int id) {
    const std::vector<std::string>& names = Names();
    if (id < 1 || static_cast<size_t>(id) > names.size()) return {};
    return names[static_cast<size_t>(id - 1)];
}

} // namespace wg
