// The interface's share of a frame on the CPU: building the vertex stream of every screen canvas
// (layout of every text included) from the HUD of the largest shipped board in play, as the
// interface renderer does once per frame before its one draw call. No GL: the upload and the
// draw are the driver's. Counters: quads per frame, allocs/frame (the goal is 0).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/gl/ui/UiMesh.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/PngImageSource.h"
#include "engine/ui/UiAssets.h"
#include "game/sim/GameSession.h"
#include "tests/support/AllocCounter.h"

namespace {

void BM_UiFrame(benchmark::State& state) {
    std::filesystem::path content = WG_SOURCE_CONTENT_DIR;
    if (const char* env = std::getenv("WOBBLEGRID_CONTENT"); env && *env) content = env;
    wg::ui::UiAssets assets;
    std::string error;
    const wg::FolderResourceStore contentStore(content), packed(WG_PACKED_CONTENT_DIR);
    if (!wg::ui::LoadUiAssets(contentStore, packed, wg::ui::PngImageSource(packed), assets, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    wg::ui::SetTextMetrics(&assets.font);
    wg::sim::SessionConfig config;
    config.contentRoot = content;
    config.levelNumber = 36; // a 5 x 5 board with three goals
    wg::sim::GameSession session(config);
    if (!session.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    session.Idle(120); // the goal panel in place, every entrance over
    wg::UiMesh mesh;
    mesh.Build(session.GetWorld(), assets);
    int64_t frames = 0;
    const wg::test::AllocationScope scope;
    for (auto _ : state) {
        mesh.Build(session.GetWorld(), assets);
        benchmark::DoNotOptimize(mesh.Vertices().data());
        ++frames;
    }
    using benchmark::Counter;
    state.counters["quads"] = mesh.Quads();
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(scope.Count()) / static_cast<double>(frames) : 0.0;
    session.Finish();
    wg::ui::SetTextMetrics(nullptr);
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

} // namespace
