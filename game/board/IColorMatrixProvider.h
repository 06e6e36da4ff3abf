#pragma once
// Where the colour patterns that refill an emptied block come from. A round of tries begins with
// StartOver; ProvideNextColorMatrix hands out each pattern once per round, in the round's order;
// ProvideRandomColorMatrix is the fallback when none of them suited.
#include "game/board/ColorTypeMatrix.h"

namespace wg {

class IColorMatrixProvider {
public:
    virtual ~IColorMatrixProvider() = default;

    // True while the round still has a pattern it has not handed out.
    virtual bool HasNextColorMatrix() const = 0;
    // Begins a new round: from the first pattern, in a fresh order.
    virtual void StartOver() = 0;
    // The round's next pattern; nullptr when the round is used up or there is no pattern at all.
    // The matrix is shared by every block built from it and stays valid while the provider lives.
    virtual const ColorMatrix* ProvideNextColorMatrix() = 0;
    // Any one of the patterns, drawn at random; nullptr when there is none.
    virtual const ColorMatrix* ProvideRandomColorMatrix() = 0;
};

} // namespace wg
