#pragma once
// The moves the player has made in this level against its limit. A move is a slide after which
// the grabbed block stands in another cell; the board says so through onJellyBlocksMatrixSlided.
#include <cstdint>

#include "game/framework/Multicast.h"
#include "game/ui/Base.h"

namespace wg {

class JellyBlocksController;

class MovesController : public Base {
    WG_COMPONENT(MovesController)

public:
    // Set in the editor; its onJellyBlocksMatrixSlided is followed from Awake to OnDestroy.
    JellyBlocksController* blocksController = nullptr;

    Multicast<> onInitialized;
    Multicast<> onLeftMovesCountChanged;

    MovesController() = default;
    MovesController(const MovesController& other) : Base(other), blocksController(other.blocksController) {}

    int32_t CurrentMovesCount() const { return _currentMovesCount; }
    int32_t MaxMovesCount() const { return _maxMovesCount; }
    // Never below 0, however many moves were counted.
    int32_t LeftMovesCount() const;
    bool IsMaxMovesCountReached() const;

    // Starts counting from 0 against a new limit.
    void SetMaxMovesCount(int32_t maxMovesCount);
    void OnJellyBlocksMatrixSlided();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int32_t _currentMovesCount = 0;
    int32_t _maxMovesCount = 0;
    JellyBlocksController* _subscribedBoard = nullptr;
};

} // namespace wg
