#pragma once
// Easing curves as pure functions of normalised time. Content files name them in text
// ("OutQuad"), so every curve has a stable name.
#include <optional>
#include <string_view>

namespace wg::tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// t is clamped to [0, 1]; every curve gives exactly 0 at 0 and exactly 1 at 1 (Back and Elastic
// leave [0, 1] in between).
float Evaluate(Ease ease, float t);

// The curve's name as content files write it, e.g. "InOutBack".
std::string_view EaseName(Ease ease);
// Exact, case-sensitive name; nullopt for an unknown name (the caller reports where it was read).
std::optional<Ease> ParseEase(std::string_view name);

} // namespace wg::tween
