// Tearing down a world of N blocks, each an object with a behaviour under one board object, the
// way a large level ends. The time per object should not grow with N.
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

class Block : public wg::Behaviour {
    WG_COMPONENT(Block)
protected:
    void OnDestroy() override { benchmark::DoNotOptimize(this); }
};

void BM_WorldTeardown(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<wg::World>();
        wg::GameObject& board = world->CreateObject("board");
        for (size_t i = 0; i < count; ++i) world->CreateObject("block", &board.transform()).AddComponent<Block>();
        world->StepFrame(1.0f / 60.0f);
        state.ResumeTiming();
        world.reset();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_WorldTeardown)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace
