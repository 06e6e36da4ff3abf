#pragma once
// How the merge phase finds where a colour's goal counter is drawn, so merged jellies can fly to
// it. The in-game screen answers; a board without one flies no jelly to a counter.
#include "game/board/JellyColorType.h"

namespace wg {

namespace ui {
class RectTransform;
}

class IGoalCounterLookup {
public:
    virtual ~IGoalCounterLookup() = default;
    // The counter's UI transform, or nullptr when the level has no goal of that colour.
    virtual ui::RectTransform* FindGoalTransformOfColorType(JellyColorType colorType) const = 0;
};

} // namespace wg
