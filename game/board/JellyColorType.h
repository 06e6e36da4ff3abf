#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace wg {

// Jelly colours; nan marks a cell no jelly covers. The names are the ones content files use.
enum class JellyColorType : int32_t {
    nan = 0,
    red = 1,
    green = 2,
    purple = 3,
    yellow = 4,
    blue = 5,
};

inline constexpr std::array<JellyColorType, 6> kJellyColorTypes = {
    JellyColorType::nan,    JellyColorType::red,    JellyColorType::green,
    JellyColorType::purple, JellyColorType::yellow, JellyColorType::blue,
};

bool IsValid(JellyColorType color);
// "red" for red; empty for a value outside the enumeration.
std::string_view EnumName(JellyColorType color);
// Exact, case-sensitive names only; nothing for an unknown name, which the caller reports with
// its own context (file, field).
std::optional<JellyColorType> ParseJellyColorType(std::string_view name);

} // namespace wg
