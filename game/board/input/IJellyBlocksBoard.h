#pragma once
// What the slide input and the level play controller ask of the board. The game talks to a
// JellyBlocksController through JellyBlocksBoardLink; tests and tools put a board of their own in
// its place to see exactly which calls arrive, and when.
#include "game/framework/Multicast.h"

namespace wg {

class JellyBlock;
struct Level;

class IJellyBlocksBoard {
public:
    virtual ~IJellyBlocksBoard() = default;

    // False once the board behind it was destroyed: nothing may be called then.
    virtual bool IsAlive() const = 0;

    // --- slide entry points
    virtual bool IsReadyForSlide() const = 0;
    virtual void StartSlideHorizontal(JellyBlock& block) = 0;
    virtual void StartSlideVertical(JellyBlock& block) = 0;
    // Board units; positive moves towards higher columns (right) / lower rows (up).
    virtual void ApplyHorizontalSlideDelta(float delta) = 0;
    virtual void ApplyVerticalSlideDelta(float delta) = 0;
    virtual void FinishSlideHorizontal() = 0;
    virtual void FinishSlideVertical() = 0;

    // --- level life
    virtual void Clear() = 0;
    virtual void Build(const Level& level) = 0;
    virtual void DisableActions() = 0;
    virtual void HideAllJellies() = 0;
    virtual void PrintBlocksColorMatrix() = 0;
    // Raised each time the board has settled and takes the next slide.
    virtual Multicast<>& ReadyForSlideEvent() = 0;
};

} // namespace wg
