#pragma once
#include <cstdint>
#include <string_view>

namespace wg {

// Categories of the framework log; each can be switched on separately.
enum class CorvakLogType : int32_t {
    Singleton = 0,
    Analytics = 1,
    Monetization = 2,
    Events = 3,
    IAP = 4,
};

// "Events" for CorvakLogType::Events; empty for a value outside the enumeration.
std::string_view EnumName(CorvakLogType type);

} // namespace wg
