/*
 * Converts jelly colours to and from their text names. Validity and parsing both go through the
 * one switch in EnumName.
 */
#include "game/board/JellyColorType.h"

namespace wg {

bool IsValid(JellyColorType color) { return !EnumName(color).empty(); }

std::string_view EnumName(JellyColorType color) {
    switch (color) {
    case JellyColorType::nan: return "nan";
    case JellyColorType::red: return "red";
    case JellyColorType::green: return "green";
    case JellyColorType::purple: return "purple";
    case JellyColorType::yellow: return "yellow";
    case JellyColorType::blue: return "blue";
    }
    // Reached when an integer cast to the enum matches no case; IsValid relies on this empty
    // result.
    return {};
}

std::optional<JellyColorType> ParseJellyColorType(std::string_view name) {
    for (JellyColorType color : kJellyColorTypes)
        if (EnumName(color) == name) return color;
    return std::nullopt;
}

} // namespace wg
