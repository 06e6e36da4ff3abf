#pragma once
// Test edits of documents by path: "/a/2/b" is the member b of item 2 of the member a (a step
// into an array is its index; "~1" and "~0" stand for '/' and '~' in keys).
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace wg::test {

inline std::string PointerStep(std::string_view token) {
    std::string out;
    for (size_t i = 0; i < token.size(); ++i) {
        if (token[i] == '~' && i + 1 < token.size()) {
            out += token[i + 1] == '1' ? '/' : '~';
            ++i;
        } else {
            out += token[i];
        }
    }
    return out;
}

// The value there, made (as null, or as a member of a null made an object) when missing.
inline Json& AtPointer(Json& root, std::string_view pointer) {
    Json* node = &root;
    size_t from = 1;
    while (from <= pointer.size() && !pointer.empty()) {
        size_t to = pointer.find('/', from);
        if (to == std::string_view::npos) to = pointer.size();
        const std::string step = PointerStep(pointer.substr(from, to - from));
        if (node->IsArray()) {
            const size_t index = std::stoul(step);
            while (node->Size() <= index) node->Push(Json());
            node = &(*node)[index];
        } else {
            node = &(*node)[step];
        }
        from = to + 1;
    }
    return *node;
}

// Removes the member or item there; false when it was not there.
inline bool ErasePointer(Json& root, std::string_view pointer) {
    const size_t last = pointer.rfind('/');
    if (last == std::string_view::npos) return false;
    Json& parent = AtPointer(root, pointer.substr(0, last));
    const std::string step = PointerStep(pointer.substr(last + 1));
    return parent.IsArray() ? parent.RemoveItem(std::stoul(step)) : parent.Erase(step);
}

} // namespace wg::test
