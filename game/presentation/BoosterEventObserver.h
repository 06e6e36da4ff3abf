#pragma once
// Lets a tool watch every rocket on the board without subscribing to each jelly's booster (the
// simulator's trace does). At most one observer; nothing watches in the game.
namespace wg {

class JellyView;

class BoosterEventObserver {
public:
    virtual ~BoosterEventObserver() = default;
    virtual void OnBoosterReadyForUse(const JellyView& carrier) = 0;
    virtual void OnBoosterUsed(const JellyView& carrier, const JellyView& target, float duration) = 0;
    virtual void OnBoosterExpired(const JellyView& carrier) = 0;

    static void Set(BoosterEventObserver* observer) { Slot() = observer; }
    static BoosterEventObserver* Current() { return Slot(); }

private:
    static BoosterEventObserver*& Slot() {
        static BoosterEventObserver* observer = nullptr;
        return observer;
    }
};

} // namespace wg
