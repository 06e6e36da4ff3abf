#pragma once
// Boosters ride on a jelly and act when it merges. The rocket is the only kind.
#include <cstdint>
#include <string_view>

#include "game/board/JellyColorType.h"

namespace wg {

class JellyView;

enum class JellyBoosterType : int32_t { Rocket = 0 };

// What a booster needs from the board's merge phase (the board's merge state implements it).
class IBoosterMergeState {
public:
    virtual ~IBoosterMergeState() = default;
    // A jelly of that colour that is free to be taken, with its merge already scheduled for when a
    // flight of `duration` seconds ends; nullptr when there is none.
    virtual JellyView* UseRocketBooster(JellyColorType colorType, float duration) = 0;
};

class IJellyBooster {
public:
    virtual ~IJellyBooster() = default;

    virtual JellyBoosterType BoosterType() const = 0;
    // The merge state given when the booster was armed; nullptr before.
    virtual IBoosterMergeState* StateMergeBlocks() const = 0;
    virtual bool IsReadyForUse() const = 0;
    virtual void ClearBooster() = 0;
    virtual void MakeReadyForUse(IBoosterMergeState* stateMergeBlocks) = 0;
    virtual void Use() = 0;
};

} // namespace wg
