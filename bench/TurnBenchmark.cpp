// Whole turns on the largest board, through the same headless loop as the simulator: a press, a
// drag of one block pitch, the release, then frames until the board is ready for the next slide
// (merges, extension and refill included). Counters:
//   turns/s, frames/s   throughput in CPU time of the turns alone (retries are not timed)
//   allocs/frame        heap allocations per frame over whole turns (the goal is 0)
//   allocs/turn         the same per turn, including the few the drive itself makes per move
//   frames/turn, merged/turn   how much each turn did, so a faster figure is not a lazier turn
//   allocating frames/turn     frames of a turn that allocated at all (a probe's late update
//                        samples the counter once per frame; what the drive allocates between
//                        frames lands on the next frame)
//   warm-up allocs/turn  the same as allocs/turn over the first attempt of a fresh session,
//                        where what the board does not make at its build still grows
//   retries              attempts retried in the same world, as a player retries
// BM_ReadyFrame steps frames of a board at rest, the steadiest frame there is.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchLevel.h"
#include "game/sim/GameSession.h"
#include "game/sim/SimOptions.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessHapticsBackend.h"
#include "game/board/JellyBlocksController.h"
#include "tests/support/AllocCounter.h"

namespace {

using wg::sim::GameSession;
using wg::sim::Move;
using wg::sim::Outcome;
using wg::sim::SessionConfig;

constexpr float kFrameTime = 1.0f / 60.0f;

using wg::bench::ChooseLevel;
using wg::bench::ContentRoot;
using wg::bench::LevelChoice;

// Counts merged jellies through the board's own callback.
struct MergeCounter {
    int64_t jellies = 0;
    void OnJelliesMerged(wg::JellyColorType, int count) { jellies += count; }
};

// Samples the allocation counter once per frame, after every other late update (it is created
// last).
class AllocationProbe final : public wg::Behaviour {
    WG_COMPONENT(AllocationProbe)

public:
    AllocationProbe() = default;
    AllocationProbe(const AllocationProbe& other) : Behaviour(other) {}
    int64_t allocatingFrames = 0;
    bool counting = false;
    // What was allocated since the last frame's sample is not the next frame's.
    void Rebase() { _last = wg::test::AllocationCount(); }

protected:
    void LateUpdate() override {
        const uint64_t now = wg::test::AllocationCount();
        if (counting && now != _last) ++allocatingFrames;
        _last = now;
    }

private:
    uint64_t _last = 0;
};

// A started session on the chosen level.
class Run {
public:
    Run(const LevelChoice& level, uint64_t seed, MergeCounter* counter) {
        SessionConfig config;
        config.seed = seed;
        config.frameTime = kFrameTime;
        config.contentRoot = ContentRoot();
        config.levelFile = level.levelFile;
        config.levelNumber = level.levelNumber;
        config.recordEvents = false; // the trace is not read here
        _session = std::make_unique<GameSession>(config);
        std::string error;
        if (!_session->Start(error)) {
            _error = "start: " + error;
            return;
        }
        if (counter)
            if (wg::JellyBlocksController* board = _session->Board())
                board->onJelliesMerged.Subscribe<&MergeCounter::OnJelliesMerged>(counter);
        _probe = &_session->GetWorld().CreateObject("AllocationProbe").AddComponent<AllocationProbe>();
    }
    GameSession& Session() { return *_session; }
    AllocationProbe& Probe() { return *_probe; }
    const std::string& Error() const { return _error; }
    bool Playing() const { return _error.empty() && _session->CurrentOutcome() == Outcome::Playing; }

private:
    std::unique_ptr<GameSession> _session;
    AllocationProbe* _probe = nullptr;
    std::string _error;
};

// Plays moves from the cycle until the attempt ends; the allocations and turns it took.
struct Attempt {
    int64_t turns = 0;
    uint64_t allocations = 0;
};
bool PlayOneAttempt(Run& run, const std::vector<Move>& moves, size_t& next, Attempt& attempt, std::string& error) {
    while (run.Playing()) {
        const wg::test::AllocationScope scope;
        if (!run.Session().Play(moves[next++ % moves.size()], error)) return false;
        attempt.allocations += scope.Count();
        ++attempt.turns;
    }
    return true;
}

// The level is played as a player plays it: attempt after attempt in one world, each ended
// attempt retried through the game's own reset. The first attempt is the warm-up (pools and
// buffers reach their size there); it is not timed, and its allocations are a counter of their
// own.
void BM_Turn(benchmark::State& state) {
    const LevelChoice level = ChooseLevel();
    const std::vector<Move> moves = wg::bench::MoveCycle();
    MergeCounter merged;
    Run run(level, 1, &merged);
    size_t next = 0;
    std::string error;
    error.reserve(256);
    Attempt first;
    if (run.Error().empty() && !PlayOneAttempt(run, moves, next, first, error)) {
        state.SkipWithError(("warm-up: " + error).c_str());
        return;
    }
    if (!run.Error().empty()) {
        state.SkipWithError(run.Error().c_str());
        return;
    }
    merged.jellies = 0;
    run.Probe().counting = true;

    int64_t turns = 0, frames = 0, allocations = 0, retries = 0;
    for (auto _ : state) {
        if (!run.Playing()) {
            state.PauseTiming();
            run.Probe().counting = false;
            // The headless haptics recorder keeps every play; a long run would outgrow its room.
            if (auto* haptics = dynamic_cast<wg::HeadlessHapticsBackend*>(&wg::HapticsBackend::Current()))
                haptics->Clear();
            const bool retried = run.Session().Retry(error);
            run.Probe().Rebase();
            run.Probe().counting = true;
            ++retries;
            state.ResumeTiming();
            if (!retried) {
                state.SkipWithError(error.c_str());
                break;
            }
        }
        GameSession& session = run.Session();
        const Move& move = moves[next++ % moves.size()];
        const int64_t framesBefore = session.FramesRun();
        const wg::test::AllocationScope scope;
        const bool played = session.Play(move, error);
        allocations += static_cast<int64_t>(scope.Count());
        frames += session.FramesRun() - framesBefore;
        ++turns;
        if (!played) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    if (turns == 0) return;
    using benchmark::Counter;
    state.counters["turns/s"] = Counter(static_cast<double>(turns), Counter::kIsRate);
    state.counters["frames/s"] = Counter(static_cast<double>(frames), Counter::kIsRate);
    state.counters["frames/turn"] = static_cast<double>(frames) / static_cast<double>(turns);
    state.counters["allocs/frame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["allocs/turn"] = static_cast<double>(allocations) / static_cast<double>(turns);
    state.counters["allocating frames/turn"] =
        static_cast<double>(run.Probe().allocatingFrames) / static_cast<double>(turns);
    state.counters["merged/turn"] = static_cast<double>(merged.jellies) / static_cast<double>(turns);
    state.counters["retries"] = static_cast<double>(retries);
    state.counters["warm-up allocs/turn"] =
        first.turns > 0 ? static_cast<double>(first.allocations) / static_cast<double>(first.turns) : 0.0;
    state.counters["blocks"] = level.blocks;
    state.SetLabel(level.name);
}
BENCHMARK(BM_Turn)->Unit(benchmark::kMicrosecond);

void BM_ReadyFrame(benchmark::State& state) {
    const LevelChoice level = ChooseLevel();
    Run run(level, 1, nullptr);
    if (!run.Error().empty()) {
        state.SkipWithError(run.Error().c_str());
        return;
    }
    wg::World& world = run.Session().GetWorld();
    for (int i = 0; i < 60; ++i) world.StepFrame(kFrameTime); // let every fade finish
    int64_t frames = 0;
    const wg::test::AllocationScope scope;
    for (auto _ : state) {
        world.StepFrame(kFrameTime);
        ++frames;
    }
    const auto allocations = static_cast<double>(scope.Count());
    using benchmark::Counter;
    state.counters["frames/s"] = Counter(static_cast<double>(frames), Counter::kIsRate);
    state.counters["allocs/frame"] = frames > 0 ? allocations / static_cast<double>(frames) : 0.0;
    state.SetLabel(level.name);
}
BENCHMARK(BM_ReadyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
