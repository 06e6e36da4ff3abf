#pragma once
// Where the game stands: idle until the main scene is ready, then in the game state, where it
// owns one level attempt at a time: the reset sequence, the start on the first tap, and exactly one
// outcome per attempt.
//
// Saved progress is committed in groups, so that no crash can pay a win without advancing the
// level, advance without paying, or lose or skip a won level:
//   - a win stores the level-increase flag, the new coin balance and what its listeners store
//     (the bonus-coin count cleared) as one commit;
//   - the next reset clears the flag and advances the stored level as one commit.
// A won level whose flag is still stored is advanced by the next reset, in this run or the next.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "game/flow/IRewardController.h"
#include "game/framework/BaseSingleton.h"

namespace wg {

class GlobalGameManager : public BaseSingleton<GlobalGameManager> {
    WG_COMPONENT(GlobalGameManager)

public:
    class IGlobalState {
    public:
        virtual ~IGlobalState() = default;
        virtual void OnEnter() = 0;
        virtual void OnExit() = 0;
        virtual std::string_view Name() const = 0;
    };

    class IGlobalStateUpdatable {
    public:
        virtual ~IGlobalStateUpdatable() = default;
        virtual void OnUpdate() = 0;
    };

    class GlobalGameManagerStateIdle final : public IGlobalState {
    public:
        void OnEnter() override {}
        void OnExit() override {}
        std::string_view Name() const override { return "GlobalGameManagerStateIdle"; }
    };

    class GlobalGameManagerStateGame final : public IGlobalState, public IGlobalStateUpdatable {
    public:
        explicit GlobalGameManagerStateGame(GlobalGameManager& host);

        // Raises EnterGameState, then runs the reset sequence.
        void OnEnter() override;
        // Raises ExitGameState.
        void OnExit() override;
        void OnUpdate() override {}
        std::string_view Name() const override { return "GlobalGameManagerStateGame"; }

        // The first tap of an attempt: raises GameStarted once per attempt, and not at all once
        // the attempt is decided.
        void TryStartGame();
        // The first outcome of an attempt wins; a later one is ignored. Neither looks at whether
        // the attempt was started (the start-of-level merge may already meet every goal).
        void TrySuccessGame();
        void TryLoseGame();
        // Runs ForceReset behind the splash cover; without a splash listening it runs at once.
        void ResetGameWithSplash();
        // The reset sequence, in this order: TryRequestLevelIncrease, the attempt flags cleared,
        // every pooled element taken back, then BeforeGenerationReset, Generation,
        // AfterGenerationPreReset, AfterGenerationReset, AfterGenerationPostReset.
        void ForceReset();
        // Advances the level when a won level is still pending.
        void TryRequestLevelIncrease();

        bool IsGameStarted = false;
        bool IsGameSucceed = false;
        bool IsGameLosed = false;

        GlobalGameManager* host;
        std::unique_ptr<IRewardController> rewardController;
    };

    GlobalGameManager() = default;
    // A copy builds its own states when it wakes.
    GlobalGameManager(const GlobalGameManager& other) : BaseSingleton(other) {}

    template <class T>
    void ChangeState() {
        T* next = GetState<T>();
        if (!next || currentState == next) return;
        if (currentState) currentState->OnExit();
        currentState = next;
        currentStateName = std::string(next->Name());
        next->OnEnter();
    }

    // nullptr (logged) for a type that is not one of the two states.
    template <class T>
    T* GetState() const {
        return static_cast<T*>(FindState(typeid(T)));
    }

    GlobalGameManagerStateGame* GetGameState() const { return GetState<GlobalGameManagerStateGame>(); }
    const std::string& CurrentStateName() const { return currentStateName; }
    bool IsInGameState() const { return currentStateName == "GlobalGameManagerStateGame"; }

    void OnScenePostLoadedAfterSplash();
    // The application quits or a simulator run ends: back to idle, which raises ExitGameState when
    // the game state was active. Call it after the last state has been recorded.
    void OnApplicationQuit();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The state of exactly that type; nullptr (logged) when there is none.
    IGlobalState* FindState(const std::type_info& type) const;

    // One of each type: two, so a list beats a table.
    std::vector<std::unique_ptr<IGlobalState>> states;
    IGlobalState* currentState = nullptr;
    std::string currentStateName;
};

} // namespace wg
