// What moves: rockets on their jellies and in flight, the wobble bones, portal copies during a
// slide and the largest board through whole turns. PNGs go to the build folder.
#include "engine/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/presentation/JellyBoosterRocket.h"
#include "game/sim/SimOptions.h"
#include "tests/engine/gl/RenderFixture.h"

namespace wg {
namespace {

using test::SceneRendererTest;
using test::Cell;
using test::kWidth;
using test::kHeight;

// Answers the rocket with a chosen target, as the merge phase would, without merging it.
class FixedTarget final : public IBoosterMergeState {
public:
    explicit FixedTarget(JellyView& target) : _target(&target) {}
    JellyView* UseRocketBooster(JellyColorType, float) override { return _target; }

private:
    JellyView* _target;
};

// A rocket grows on its jelly, flies to its target leaving a trail, and bursts there. Framed close
// (the camera's own framing leaves the first level small) so the PNGs show the rocket.
TEST_F(SceneRendererTest, RocketRidesItsJellyThenFliesWithATrailAndBursts) {
    Camera::Main()->orthographicSize = 3.2f;
    std::vector<JellyView*> reds;
    for (JellyView* j : Jellies())
        if (j->ColorType() == JellyColorType::red) reds.push_back(j);
    ASSERT_GE(reds.size(), 2u);
    auto* rocket = reds[0]->FindBooster<JellyBoosterRocket>();
    ASSERT_NE(rocket, nullptr);
    const glm::vec3 onJelly = reds[0]->transform().Position() + glm::vec3(0.0f, 0.6f, 0.0f);
    Render("rocket_before");
    const RenderStats before = _renderer.Stats();
    const glm::vec3 jellyColor = ColorAt(onJelly);

    FixedTarget target(*reds[1]);
    rocket->MakeReadyForUse(&target);
    _session->Idle(30);
    Render("rocket_armed");
    EXPECT_EQ(_renderer.Stats().instances, before.instances + 1) << "the rocket model";
    EXPECT_GT(glm::distance(ColorAt(onJelly), jellyColor), 0.25f) << "the rocket does not show on its jelly";

    const int flightFrames = std::max(2, static_cast<int>(std::lround(rocket->BombFlyDuration() * 60.0f)));
    rocket->Use();
    _session->Idle(flightFrames / 2);
    Render("rocket_flight");
    EXPECT_GT(_renderer.Stats().instances, before.instances + 1 + 2) << "the rocket and its trail";
    EXPECT_GT(_renderer.Stats().drawCalls, before.drawCalls);
    _session->Idle(flightFrames - flightFrames / 2 + 8);
    Render("rocket_burst");
    EXPECT_GT(_renderer.Stats().instances, before.instances + 10) << "the burst";
}

// The wobble bones carry the jelly's middle and top: a top bone pushed sideways (as a slide's
// deviation does) moves the jelly's top out over the gap beside its block.
TEST_F(SceneRendererTest, WobbleBonesBendTheJellyTop) {
    Camera::Main()->orthographicSize = 3.2f;
    JellyView* jelly = nullptr;
    // The bottom-left block's, so the gap to its right is on screen.
    for (JellyView* j : Jellies())
        if (!jelly && j->ExtendSize() == glm::ivec2(1, 1)) jelly = j;
    ASSERT_NE(jelly, nullptr) << "the first level has a jelly filling a block";
    auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(jelly->jellyRenderer);
    ASSERT_NE(skinned, nullptr);
    ASSERT_GE(skinned->BoneCount(), 2);
    Transform* top = skinned->Bone(1);
    // Just beyond the block's right edge: the gap between two blocks.
    const float blockHalf = Board().StaticDataService()->JellyViewWidth();
    const glm::vec3 gap = jelly->transform().Position() + glm::vec3(blockHalf + 0.06f, 0.5f, 0.0f);
    Render("bones_rest");
    const glm::vec3 rest = ColorAt(gap);
    top->SetLocalPosition(top->LocalPosition() + glm::vec3(0.3f, 0.0f, 0.0f));
    Render("bones_bent");
    const glm::vec3 bent = ColorAt(gap);
    EXPECT_NE(Nearest(rest), jelly->ColorType()) << rest.x << ", " << rest.y << ", " << rest.z;
    EXPECT_EQ(Nearest(bent), jelly->ColorType()) << bent.x << ", " << bent.y << ", " << bent.z;
}

// While a row slides, the block that sticks out over one edge shows again at the other: its
// portal copy (jellies and slab) is drawn with the rest.
TEST_F(SceneRendererTest, ASlideShowsPortalCopiesAtTheOtherEdge) {
    Render("portal_before");
    const int steady = _renderer.Stats().instances;
    int most = 0;
    std::vector<uint8_t> kept;
    onFrame = [&] {
        if (Board().CurrentStateKind() != JellyBlocksController::StateKind::SlideBlocksHorizontally) return;
        _renderer.Render(GetWorld(), kWidth, kHeight);
        if (_renderer.Stats().instances > most) {
            most = _renderer.Stats().instances;
            _context.ReadPixels(kept);
        }
    };
    sim::Move move;
    std::string error;
    ASSERT_TRUE(sim::ParseMove("R0+1", move, error)) << error;
    ASSERT_TRUE(_session->Play(move, error)) << error;
    onFrame = nullptr;
    // The top row's two blocks: a copy of one of them, with its two jellies and its slab.
    EXPECT_GE(most, steady + 3);
    std::filesystem::create_directories(WG_TEST_PNG_DIR);
    EXPECT_TRUE(gl::WritePng(std::filesystem::path(WG_TEST_PNG_DIR) / "portal_copy.png", kWidth, kHeight, kept, error))
        << error;
}

// The celebration of a win: the scene's confetti bursts over the board and is drawn in the same
// one call as every other particle.
TEST_F(SceneRendererTest, WinConfettiBurstsOverTheBoard) {
    GameObject* confetti = GetWorld().Find("Confetti");
    ASSERT_NE(confetti, nullptr);
    auto* particles = confetti->GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    Render("confetti_before");
    const RenderStats before = _renderer.Stats();
    particles->Play();
    _session->Idle(18);
    Render("confetti");
    EXPECT_EQ(_renderer.Stats().instances, before.instances + particles->ParticleCount());
    EXPECT_GT(particles->ParticleCount(), 40);
    EXPECT_EQ(_renderer.Stats().drawCalls, before.drawCalls + 1);
}

// The largest shipped board (level 35, 5 x 5 blocks) through whole turns, drawn every frame as a
// window would: every frame stays within the draw-call budget however many jellies, particles and
// rockets it holds. The frame with the most jellies in flight is kept as the PNG.
TEST(SceneRendererLargestBoard, EveryFrameOfTurnsStaysWithinTwentyDrawCalls) {
    constexpr int width = 360, height = 640;
    gl::OffscreenContext context;
    std::string error;
    ASSERT_TRUE(context.Create(width, height, error, 4)) << error;
    SceneRenderer renderer;
    ASSERT_TRUE(renderer.Init(error)) << error;
    sim::GameSession* running = nullptr;
    RenderStats mostDrawn;
    int frames = 0, mostInFlight = -1, maxDrawCalls = 0;
    std::vector<uint8_t> busiest;
    sim::SessionConfig config;
    config.contentRoot = Resources::FindContentRoot(std::nullopt, nullptr);
    config.levelNumber = 35;
    config.afterFrame = [&] {
        renderer.Render(running->GetWorld(), width, height);
        const RenderStats& stats = renderer.Stats();
        ++frames;
        maxDrawCalls = std::max(maxDrawCalls, stats.drawCalls);
        if (stats.instances > mostDrawn.instances) mostDrawn = stats;
        int inFlight = 0;
        for (const JellyView* j : running->GetWorld().FindObjectsOfType<JellyView>()) inFlight += j->IsMerging() ? 1 : 0;
        if (inFlight > mostInFlight) {
            mostInFlight = inFlight;
            context.ReadPixels(busiest);
        }
    };
    sim::GameSession session(config);
    running = &session;
    ASSERT_TRUE(session.Start(error)) << error;
    for (const char* token : {"R0+1", "C1+1", "R2-1"}) {
        if (session.CurrentOutcome() != sim::Outcome::Playing) break;
        sim::Move move;
        ASSERT_TRUE(sim::ParseMove(token, move, error)) << error;
        ASSERT_TRUE(session.Play(move, error)) << error;
    }
    EXPECT_LE(maxDrawCalls, 20);
    EXPECT_GE(mostDrawn.instances, 25 + 25) << "a full board: 25 bases and at least one jelly on each";
    EXPECT_GT(mostInFlight, 0) << "no merge was drawn";
    std::filesystem::create_directories(WG_TEST_PNG_DIR);
    EXPECT_TRUE(gl::WritePng(std::filesystem::path(WG_TEST_PNG_DIR) / "largest_board_mid_merge.png", width, height,
                             busiest, error))
        << error;
    std::printf("largest board: %d frames, at most %d draw calls; %d instances, %d triangles at most; %d jellies in flight\n",
                frames, maxDrawCalls, mostDrawn.instances, mostDrawn.triangles, mostInFlight);
}

} // namespace
} // namespace wg
