#pragma once
#include <cstdint>
#include <string_view>

namespace wg {

// The axis along which a block is being slid.
enum class SlideState : int32_t {
    None = 0,
    Vertical = 1,
    Horizontal = 2,
};

inline std::string_view EnumName(SlideState state) {
    switch (state) {
    case SlideState::None: return "None";
    case SlideState::Vertical: return "Vertical";
    case SlideState::Horizontal: return "Horizontal";
    }
    return {};
}

} // namespace wg
