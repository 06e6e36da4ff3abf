#pragma once

namespace wg {

// Outer edges of a sliding line in the board's local space. A horizontal slide fills Left and
// Right (local x), a vertical one Top and Bottom (local z); the other pair stays 0.
struct SlideBounds {
    float Top = 0.0f;
    float Bottom = 0.0f;
    float Left = 0.0f;
    float Right = 0.0f;
    friend bool operator==(const SlideBounds&, const SlideBounds&) = default;
};

} // namespace wg
