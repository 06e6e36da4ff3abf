// Frames of the largest board drawn offscreen (surfaceless EGL), as the desktop window runs them:
// the game's frame, then the renderer's submission. The GPU is waited for after each frame, outside
// the measured time, so the figures are the main thread's own work and one slow GPU frame does
// not spill into the next. Mesa's driver runs on its own thread (mesa_glthread, see Gl::Open).
//
// BM_RenderedTurns plays whole turns (press, one-block drag, release, merges, extension, refill).
// Each benchmark iteration is one turn; the per-frame figures are counters:
//   frame ms median, frame ms P99           thread CPU time of game update + submission, all frames
//   merge frame ms median, merge frame ms P99   the same over frames in the middle of a merge
//   render ms P99                           the submission alone
//   draw calls max, instances max           per frame
//   allocs/frame                            heap allocations per frame over whole turns, the turn
//                                           drive's own few per move included
//   render allocs/frame                     allocations inside the renderer (the goal is 0)
// BM_RenderMergeFrame submits one frozen mid-merge frame again and again: the renderer alone.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchLevel.h"
#include "engine/core/World.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/OffscreenContext.h"
#include "engine/gl/PngWriter.h"
#include "engine/gl/SceneRenderer.h"
#include "game/board/JellyBlocksController.h"
#include "game/sim/GameSession.h"
#include "game/sim/SimOptions.h"
#include "tests/support/AllocCounter.h"

namespace {

using wg::sim::GameSession;
using wg::sim::Move;
using wg::sim::Outcome;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double>& values, double p) {
    if (values.empty()) return 0.0;
    const auto k = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(k), values.end());
    return values[k];
}

bool IsMerging(const GameSession& session) {
    const wg::JellyBlocksController* board = session.Board();
    return board && board->CurrentStateKind() == wg::JellyBlocksController::StateKind::MergeBlocks;
}

// A session on the chosen level whose every frame is drawn and measured.
class RenderedRun {
public:
    struct Samples {
        std::vector<double> frame, mergeFrame, render;
        int maxDrawCalls = 0, maxInstances = 0;
        uint64_t allocations = 0, renderAllocations = 0;
        int64_t frames = 0;
        bool measuring = false;
    };

    RenderedRun(const wg::bench::LevelChoice& level, uint64_t seed, wg::SceneRenderer& renderer, Samples& samples)
        : _renderer(renderer), _samples(samples) {
        wg::sim::SessionConfig config;
        config.seed = seed;
        config.contentRoot = wg::bench::ContentRoot();
        config.levelFile = level.levelFile;
        config.levelNumber = level.levelNumber;
        config.recordEvents = false;
        config.afterFrame = [this] { OnFrame(); };
        _session = std::make_unique<GameSession>(config);
        std::string error;
        if (!_session->Start(error)) _error = "start: " + error;
    }

    GameSession& Session() { return *_session; }
    const std::string& Error() const { return _error; }
    bool Playing() const { return _error.empty() && _session->CurrentOutcome() == Outcome::Playing; }

    // Starts the clock of the next frame (after anything done between turns).
    void Restart() {
        _frameStart = ThreadSeconds();
        _frameAllocations = wg::test::AllocationCount();
    }

private:
    void OnFrame() {
        const uint64_t renderAllocations = wg::test::AllocationCount();
        const double renderStart = ThreadSeconds();
        _renderer.Render(_session->GetWorld(), kWidth, kHeight);
        const double end = ThreadSeconds();
        const uint64_t allocations = wg::test::AllocationCount();
        if (_samples.measuring) {
            const double frame = (end - _frameStart) * 1e3;
            _samples.frame.push_back(frame);
            if (IsMerging(*_session)) _samples.mergeFrame.push_back(frame);
            _samples.render.push_back((end - renderStart) * 1e3);
            const wg::RenderStats& stats = _renderer.Stats();
            _samples.maxDrawCalls = std::max(_samples.maxDrawCalls, stats.drawCalls);
            _samples.maxInstances = std::max(_samples.maxInstances, stats.instances);
            _samples.allocations += allocations - _frameAllocations;
            _samples.renderAllocations += allocations - renderAllocations;
            ++_samples.frames;
        }
        // The GPU's share, outside the measured time.
        glFinish();
        Restart();
    }

    wg::SceneRenderer& _renderer;
    Samples& _samples;
    std::unique_ptr<GameSession> _session;
    std::string _error;
    double _frameStart = 0.0;
    uint64_t _frameAllocations = 0;
};

struct Gl {
    wg::gl::OffscreenContext context;
    wg::SceneRenderer renderer;
    std::string error;
    bool Open() {
        // Mesa's software GPU shades vertices inside the draw call of whoever submits; on its own
        // thread it stands where a GPU would, and the main thread's time is the submission alone.
        // A value set by the caller wins (mesa_glthread=false measures the other way).
        setenv("mesa_glthread", "true", 0);
        return context.Create(kWidth, kHeight, error) && renderer.Init(error);
    }
};

void BM_RenderedTurns(benchmark::State& state) {
    Gl gl;
    if (!gl.Open()) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    const wg::bench::LevelChoice level = wg::bench::ChooseLevel();
    const std::vector<Move> moves = wg::bench::MoveCycle();
    RenderedRun::Samples samples;
    samples.frame.reserve(1 << 20);
    samples.mergeFrame.reserve(1 << 20);
    samples.render.reserve(1 << 20);
    auto run = std::make_unique<RenderedRun>(level, 1, gl.renderer, samples);
    std::string error;
    error.reserve(256);
    // One warm-up turn fills the pools and the driver's shader variants.
    if (run->Error().empty() && !run->Session().Play(moves.front(), error)) {
        state.SkipWithError(("warm-up: " + error).c_str());
        return;
    }
    size_t next = 1;
    int64_t turns = 0, retries = 0;
    for (auto _ : state) {
        if (!run->Playing()) {
            // The level again in the same world, as a player retries it.
            state.PauseTiming();
            samples.measuring = false;
            const bool retried = run->Session().Retry(error);
            ++retries;
            state.ResumeTiming();
            if (!retried) {
                state.SkipWithError(error.c_str());
                break;
            }
        }
        samples.measuring = true;
        run->Restart();
        if (!run->Session().Play(moves[next++ % moves.size()], error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        ++turns;
    }
    if (samples.frames == 0) return;
    const double frames = static_cast<double>(samples.frames);
    state.counters["frame ms median"] = Percentile(samples.frame, 0.5);
    state.counters["frame ms P99"] = Percentile(samples.frame, 0.99);
    state.counters["merge frame ms median"] = Percentile(samples.mergeFrame, 0.5);
    state.counters["merge frame ms P99"] = Percentile(samples.mergeFrame, 0.99);
    state.counters["merge frames"] = static_cast<double>(samples.mergeFrame.size());
    state.counters["render ms P99"] = Percentile(samples.render, 0.99);
    state.counters["draw calls max"] = samples.maxDrawCalls;
    state.counters["instances max"] = samples.maxInstances;
    state.counters["allocs/frame"] = static_cast<double>(samples.allocations) / frames;
    state.counters["render allocs/frame"] = static_cast<double>(samples.renderAllocations) / frames;
    state.counters["frames/turn"] = frames / static_cast<double>(std::max<int64_t>(turns, 1));
    state.counters["retries"] = static_cast<double>(retries);
    state.SetLabel(level.name);
}
BENCHMARK(BM_RenderedTurns)->Unit(benchmark::kMillisecond)->Iterations(48);

void BM_RenderMergeFrame(benchmark::State& state) {
    Gl gl;
    if (!gl.Open()) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    const wg::bench::LevelChoice level = wg::bench::ChooseLevel();
    wg::sim::SessionConfig config;
    config.contentRoot = wg::bench::ContentRoot();
    config.levelFile = level.levelFile;
    config.levelNumber = level.levelNumber;
    config.recordEvents = false;
    GameSession* running = nullptr;
    int mergeFrames = 0;
    bool measured = false;
    // The timed loop runs inside the session's frame hook, on the tenth frame of the first merge
    // (jellies in flight): that frame is submitted again and again, the game standing still.
    config.afterFrame = [&] {
        if (measured || !IsMerging(*running) || ++mergeFrames < 10) return;
        measured = true;
        wg::SceneRenderer& renderer = gl.renderer;
        renderer.Render(running->GetWorld(), kWidth, kHeight); // warm
        glFinish();
        const wg::test::AllocationScope scope;
        int64_t frames = 0;
        for (auto _ : state) {
            renderer.Render(running->GetWorld(), kWidth, kHeight);
            ++frames;
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
        const wg::RenderStats& stats = renderer.Stats();
        state.counters["draw calls"] = stats.drawCalls;
        state.counters["instances"] = stats.instances;
        state.counters["triangles"] = stats.triangles;
        state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(scope.Count()) / static_cast<double>(frames) : 0.0;
        std::vector<uint8_t> pixels;
        gl.context.ReadPixels(pixels);
        std::string error;
        if (!wg::gl::WritePng(WG_BENCH_OUTPUT_DIR "/render-mid-merge.png", kWidth, kHeight, pixels, error))
            std::fprintf(stderr, "%s\n", error.c_str());
    };
    GameSession session(config);
    running = &session;
    std::string error;
    if (!session.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (const Move& move : wg::bench::MoveCycle()) {
        if (measured || session.CurrentOutcome() != Outcome::Playing) break;
        if (!session.Play(move, error)) break;
    }
    if (!measured) state.SkipWithError("no merge was reached");
    state.SetLabel(level.name);
}
BENCHMARK(BM_RenderMergeFrame)->Unit(benchmark::kMicrosecond);

} // namespace
