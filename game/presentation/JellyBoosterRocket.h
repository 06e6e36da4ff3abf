#pragma once
// The rocket's state and rule; one per jelly, made by the jelly. Its model, animation and flight
// listen to the four events.
#include "game/framework/Multicast.h"
#include "game/presentation/IJellyBooster.h"

namespace wg {

class JellyBoosterRocket final : public IJellyBooster {
public:
    static constexpr JellyBoosterType kBoosterType = JellyBoosterType::Rocket;

    JellyBoosterRocket(JellyView& jellyView, float bombFlyDuration)
        : _bombFlyDuration(bombFlyDuration), _jellyView(&jellyView) {}
    JellyBoosterRocket(const JellyBoosterRocket&) = delete;
    JellyBoosterRocket& operator=(const JellyBoosterRocket&) = delete;

    JellyBoosterType BoosterType() const override { return kBoosterType; }
    IBoosterMergeState* StateMergeBlocks() const override { return _stateMergeBlocks; }
    bool IsReadyForUse() const override { return _isReadyForUse; }

    // Disarms and raises boosterCleared (also when it was not armed).
    void ClearBooster() override;
    // Arms and raises boosterReadyForUse.
    void MakeReadyForUse(IBoosterMergeState* stateMergeBlocks) override;
    // Disarms and asks the merge phase for a target of the carrying jelly's colour: boosterUsed
    // with it and the flight time, or boosterExpired when there is none.
    void Use() override;

    float BombFlyDuration() const { return _bombFlyDuration; }
    JellyView& Jelly() const { return *_jellyView; }

    Multicast<> boosterCleared;
    Multicast<> boosterReadyForUse;
    Multicast<> boosterExpired;
    Multicast<JellyView*, float> boosterUsed;

private:
    float _bombFlyDuration;
    JellyView* _jellyView;
    IBoosterMergeState* _stateMergeBlocks = nullptr;
    bool _isReadyForUse = false;
};

} // namespace wg
