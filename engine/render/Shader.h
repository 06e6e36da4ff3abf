#pragma once
// Shader property names interned to small integers, so per-frame material writes compare ints
// instead of strings. Ids are stable for the whole process (a class-wide cached id stays valid
// across tests), so the table is never reset.
#include <string>
#include <string_view>

namespace wg {

class Shader {
public:
    // The same name always gives the same id; ids start at 1 (0 is never a property).
    static int PropertyToID(std::string_view name);
    // The interned name, or an empty text for an id that was never handed out.
    static std::string PropertyName(int id);
};

} // namespace wg
