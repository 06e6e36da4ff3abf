#pragma once
// Slide notifications shared by blocks, block views and jellies. A start names the bounds of the
// sliding line; the state is None outside a slide.
#include "game/board/SlideBounds.h"
#include "game/board/SlideState.h"

namespace wg {

class ISlidable {
public:
    virtual ~ISlidable() = default;

    virtual SlideState GetSlideState() const = 0;
    // The bounds given with the last start notification.
    virtual SlideBounds GetSlideBounds() const = 0;
    virtual void OnStartSlideVertically(SlideBounds bounds) = 0;
    virtual void OnFinishSlideVertically() = 0;
    virtual void OnStartSlideHorizontally(SlideBounds bounds) = 0;
    virtual void OnFinishSlideHorizontally() = 0;
};

} // namespace wg
