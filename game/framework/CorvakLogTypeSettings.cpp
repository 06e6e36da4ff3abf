/*
 * Reads the log categories from JSON, turning each name into its enum value and stopping at the
 * first bad entry.
 */
#include "game/framework/CorvakLogTypeSettings.h"

#include <algorithm>

namespace wg {
namespace {
// Names are matched through EnumName, so a new category needs an entry both here and there to be
// accepted.
constexpr CorvakLogType kAllTypes[] = {CorvakLogType::Singleton, CorvakLogType::Analytics, CorvakLogType::Monetization,
                                       CorvakLogType::Events, CorvakLogType::IAP};
}

// On failure, out may hold part of the list: ["Events", "Events"] fails at index 1 with Events
// already stored. Use out only when this returns true.
bool CorvakLogTypeSettings::Read(const Json& file, SettingsReader& reader, CorvakLogTypeSettings& out) {
    const Json* list = reader.Array(file, "", "logTypes");
    if (!list) return false;
    out.logTypes.clear();
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const std::string field = SettingsReader::Index("logTypes", i);
        std::string name;
        if (!reader.StringValue((*list)[i], field, name)) return false;
        // The match is exact and case-sensitive, so "events" is rejected.
        const auto* match = std::find_if(std::begin(kAllTypes), std::end(kAllTypes),
                                         [&](CorvakLogType t) { return EnumName(t) == name; });
        if (match == std::end(kAllTypes))
            return reader.Fail(field, {"\"", name, "\" is not a log category (Singleton, Analytics, Monetization, Events, IAP)"});
        if (std::find(out.logTypes.begin(), out.logTypes.end(), *match) != out.logTypes.end())
            return reader.Fail(field, {"\"", name, "\" is listed twice"});
        out.logTypes.push_back(*match);
    }
    return true;
}

} // namespace wg
