#pragma once
// The game's board behind IJellyBlocksBoard: every call goes to the JellyBlocksController as long
// as its object lives; once it is destroyed the link reports it dead instead of reaching freed
// memory (scene objects go in no fixed order when a scene unloads).
#include "engine/core/ObjectRef.h"
#include "game/board/input/IJellyBlocksBoard.h"

namespace wg {

class JellyBlocksController;

class JellyBlocksBoardLink final : public IJellyBlocksBoard {
public:
    JellyBlocksBoardLink() = default;
    explicit JellyBlocksBoardLink(JellyBlocksController* board) { Reset(board); }

    void Reset(JellyBlocksController* board);
    JellyBlocksController* Target() const { return _board; }

    bool IsAlive() const override;
    bool IsReadyForSlide() const override;
    void StartSlideHorizontal(JellyBlock& block) override;
    void StartSlideVertical(JellyBlock& block) override;
    void ApplyHorizontalSlideDelta(float delta) override;
    void ApplyVerticalSlideDelta(float delta) override;
    void FinishSlideHorizontal() override;
    void FinishSlideVertical() override;
    void Clear() override;
    void Build(const Level& level) override;
    void DisableActions() override;
    void HideAllJellies() override;
    void PrintBlocksColorMatrix() override;
    // Only while IsAlive().
    Multicast<>& ReadyForSlideEvent() override;

private:
    JellyBlocksController* _board = nullptr;
    ObjectRef _boardObject;
};

} // namespace wg
