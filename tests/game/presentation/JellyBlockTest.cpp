/*
 * Follows a block through a slide along its line and checks the second set of jellies, the portal
 * copy, that appears at the other end while the block sticks out past the bounds. Applying a slide
 * position moves the block, then makes, keeps or drops the copy; finishing the slide drops it.
 * Counts of jellies taken from the pool show when one is lost or copied twice. Further tests cover
 * what a copy takes over from its source, which slide notifications a jelly hears, and building a
 * cleared block again.
 */
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/framework/Delegate.h"
#include "game/presentation/JellyBoosterRocket.h"
#include "tests/game/presentation/JellyBlockFixture.h"

namespace wg::test {
namespace {

// Its address is what matters: the portal test checks that the copy's booster got the same state
// object as the source.
struct NullMergeState final : IBoosterMergeState {
    JellyView* UseRocketBooster(JellyColorType, float) override { return nullptr; }
};

// A 2 x 2 block (view width 2) in a line of three: bounds -3 .. 3 on the sliding axis.
constexpr float kBlockViewWidth = 2.0f;
// The fields run top, bottom, left, right, and the axis the block doesn't slide on is left at 0.
// The line is 6 long, three blocks of width 2.
constexpr SlideBounds kRowBounds{0.0f, 0.0f, -3.0f, 3.0f};
constexpr SlideBounds kColumnBounds{3.0f, -3.0f, 0.0f, 0.0f};

struct PortalCase {
    const char* name;
    bool horizontal;
    glm::vec3 position;
    SlideBounds bounds;
    bool sticksOut;
    // Where the portal parent must sit relative to the block: one line length, upper bound minus
    // lower, towards the opposite end. Left empty when no copy is expected, since the test returns
    // before reading it.
    glm::vec3 portalOffset;
    friend void PrintTo(const PortalCase& c, std::ostream* os) { *os << c.name; }
};

class PortalPlacement : public JellyBlockTest, public ::testing::WithParamInterface<PortalCase> {};

TEST_P(PortalPlacement, ShowsTheCopyOneLineLengthAwayOnlyWhileTheBlockSticksOut) {
    const PortalCase& c = GetParam();
    JellyBlock& block = BuildBlock({{R, R}, {B, G}});
    if (c.horizontal)
        block.ApplyHorizontalSlide(c.position, c.bounds, kBlockViewWidth);
    else
        block.ApplyVerticalSlide(c.position, c.bounds, kBlockViewWidth);
    EXPECT_EQ(block.transform().LocalPosition(), c.position);
    JellyBlockView& portal = block.PortalBlockView();
    EXPECT_EQ(portal.IsBuilt(), c.sticksOut);
    EXPECT_EQ(block.portalBlockViewParent->gameObject().ActiveSelf(), c.sticksOut);
    if (!c.sticksOut) {
        // Red covers two cells, so the block has three jellies; a full copy brings the pool count
        // to six.
        EXPECT_EQ(jellyPool->OutOfPoolCount(), 3u);
        return;
    }
    EXPECT_EQ(block.portalBlockViewParent->LocalPosition(), c.portalOffset);
    EXPECT_EQ(Layout(portal), Layout(block.MainBlockView()));
    EXPECT_EQ(jellyPool->OutOfPoolCount(), 6u);
    for (int r = 0; r < 2; ++r)
        for (int col = 0; col < 2; ++col) {
            const JellyView* source = block.FindJellyViewAt(MatrixIndex{col, r});
            const JellyView* copy = portal.FindJellyViewAt(MatrixIndex{col, r});
            ASSERT_NE(copy, nullptr);
            EXPECT_NE(copy, source);
            EXPECT_EQ(copy->PortalSource(), source);
            EXPECT_EQ(source->PortalCopy(), copy);
            const glm::vec3 seen = copy->transform().Position() - source->transform().Position();
            EXPECT_NEAR(glm::length(seen - c.portalOffset), 0.0f, 1e-4f);
        }
}

// The block reaches 1 to each side of its centre. At x = -2 its left edge is exactly on -3 and
// there is no copy; at -2.1 the edge is at -3.1 and the copy goes 6 to the right. When the block
// is wider than the line, as with bounds -0.5 to 0.5, both sides stick out but only one copy is
// made, a line length of 1 to the right or, on a column, below.
INSTANTIATE_TEST_SUITE_P(
    JellyBlock, PortalPlacement,
    ::testing::Values(PortalCase{"InsideRow", true, {0, 0, 0}, kRowBounds, false, {}},
                      PortalCase{"LeftEdgeExactlyOnBound", true, {-2, 0, 0}, kRowBounds, false, {}},
                      PortalCase{"PastLeft", true, {-2.1f, 0, 0}, kRowBounds, true, {6, 0, 0}},
                      PortalCase{"PastRight", true, {2.1f, 0, 0}, kRowBounds, true, {-6, 0, 0}},
                      PortalCase{"BothSidesPutsTheCopyRight", true, {0, 0, 0}, {0, 0, -0.5f, 0.5f}, true, {1, 0, 0}},
                      PortalCase{"InsideColumn", false, {0, 0, 0}, kColumnBounds, false, {}},
                      PortalCase{"PastTop", false, {0, 0, 2.1f}, kColumnBounds, true, {0, 0, -6}},
                      PortalCase{"PastBottom", false, {0, 0, -2.1f}, kColumnBounds, true, {0, 0, 6}},
                      PortalCase{"BothSidesPutsTheCopyBelow", false, {0, 0, 0}, {0.5f, -0.5f, 0, 0}, true, {0, 0, -1}}),
    [](const ::testing::TestParamInfo<PortalCase>& row) { return std::string(row.param.name); });

TEST_F(JellyBlockTest, PortalCopyIsMadeOnceAndDroppedWhenTheBlockIsBackInside) {
    JellyBlock& block = BuildBlock({{R, R}, {B, G}});
    block.ApplyHorizontalSlide({0, 0, 0}, kRowBounds, kBlockViewWidth);
    EXPECT_FALSE(block.PortalBlockView().IsBuilt());

    block.ApplyHorizontalSlide({-2.2f, 0, 0}, kRowBounds, kBlockViewWidth);
    const JellyView* firstCopy = block.PortalBlockView().FindJellyViewAt(0);
    block.ApplyHorizontalSlide({-2.5f, 0, 0}, kRowBounds, kBlockViewWidth);
    EXPECT_EQ(block.PortalBlockView().FindJellyViewAt(0), firstCopy) << "still sticking out: the same copy";
    EXPECT_EQ(jellyPool->OutOfPoolCount(), 6u);

    // At -1 the left edge is at -2, inside the bounds, so the three copies return to the pool and
    // the source forgets its copy.
    block.ApplyHorizontalSlide({-1.0f, 0, 0}, kRowBounds, kBlockViewWidth);
    EXPECT_FALSE(block.PortalBlockView().IsBuilt());
    EXPECT_EQ(jellyPool->OutOfPoolCount(), 3u);
    EXPECT_EQ(jellyPool->InPoolCount(), 3u);
    EXPECT_EQ(block.FindJellyViewAt(0)->PortalCopy(), nullptr);

    block.ApplyHorizontalSlide({2.5f, 0, 0}, kRowBounds, kBlockViewWidth);
    // The block is still past the right bound here, with its edge at 3.5, so it is the finish that
    // drops the copy.
    block.FinishApplySlide();
    EXPECT_FALSE(block.PortalBlockView().IsBuilt());
    EXPECT_EQ(jellyPool->OutOfPoolCount(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

TEST_F(JellyBlockTest, PortalCopyOfAHighlightedExtendedJellyMatchesItsSourceAndFollowsIt) {
    JellyBlock& block = BuildBlock({{R, R}, {B, G}});
    JellyView* red = block.FindJellyViewAt(MatrixIndex{1, 0});
    NullMergeState mergeState;
    // Booster, material and slide state are all set before the copy exists, so the checks below
    // show what is carried over when it is made.
    red->FindBooster<JellyBoosterRocket>()->MakeReadyForUse(&mergeState);
    red->SetJellySharedMaterial(materials.ProvideHighlightedMaterial(R));

    block.OnStartSlideHorizontally(kRowBounds);
    block.ApplyHorizontalSlide({2.4f, 0, 0}, kRowBounds, kBlockViewWidth);
    JellyView* copy = block.PortalBlockView().FindJellyViewAt(MatrixIndex{0, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(block.PortalBlockView().FindJellyViewAt(MatrixIndex{1, 0}), copy) << "a two-cell jelly is copied once";
    EXPECT_EQ(block.PortalBlockView().GetJelliesCount(), 3);
    EXPECT_EQ(copy->GetJellySharedMaterial(), materials.ProvideHighlightedMaterial(R));
    EXPECT_EQ(copy->stretchableMesh->ExtendSize(), red->stretchableMesh->ExtendSize());
    EXPECT_EQ(copy->stretchableMesh->ExtendSize(), glm::vec2(1, 0));
    EXPECT_EQ(copy->ExtendSize(), red->ExtendSize());
    EXPECT_EQ(copy->InitialMatrixPosition(), red->InitialMatrixPosition());
    EXPECT_EQ(copy->transform().LocalPosition(), red->transform().LocalPosition());
    EXPECT_EQ(copy->GetSlideState(), SlideState::Horizontal);
    EXPECT_EQ(copy->GetSlideBounds(), kRowBounds);
    EXPECT_TRUE(copy->FindBooster<JellyBoosterRocket>()->IsReadyForUse());
    EXPECT_EQ(copy->FindBooster<JellyBoosterRocket>()->StateMergeBlocks(), &mergeState);
    // This is the blue jelly, whose source was never made ready, so readiness is copied per jelly.
    EXPECT_FALSE(block.PortalBlockView().FindJellyViewAt(MatrixIndex{0, 1})->FindBooster<JellyBoosterRocket>()->IsReadyForUse());

    // The board turns batches off and resets materials while the copy is shown.
    red->SetJellySharedMaterial(materials.ProvideNonHighlightedMaterial(R));
    EXPECT_EQ(copy->GetJellySharedMaterial(), materials.ProvideNonHighlightedMaterial(R));
    block.ResetJelliesMaterials();
    EXPECT_EQ(copy->GetJellySharedMaterial(), materials.ProvideMaterial(R));

    // Once the copy is back in the pool the source no longer reaches it.
    block.FinishApplySlide();
    // The pool keeps the returned jelly alive, so it can still be read: it holds the normal
    // material from the reset while the source turns highlighted.
    red->SetJellySharedMaterial(materials.ProvideHighlightedMaterial(R));
    EXPECT_EQ(copy->GetJellySharedMaterial(), materials.ProvideMaterial(R));
    EXPECT_EQ(red->PortalCopy(), nullptr);
}

// Writes each notification as a short mark: s or f for start or finish, v or h for the axis, and
// for a start the Top or Right bound as a whole number. A horizontal slide within kRowBounds
// therefore leaves "sh3 fh ".
struct SlideListener {
    void OnStartVertically(SlideBounds b) { log += "sv" + std::to_string(static_cast<int>(b.Top)) + " "; }
    void OnFinishVertically() { log += "fv "; }
    void OnStartHorizontally(SlideBounds b) { log += "sh" + std::to_string(static_cast<int>(b.Right)) + " "; }
    void OnFinishHorizontally() { log += "fh "; }

    void Listen(JellyView& jelly) {
        jelly.startSlideVertically.Subscribe<&SlideListener::OnStartVertically>(this);
        jelly.finishSlideVertically.Subscribe<&SlideListener::OnFinishVertically>(this);
        jelly.startSlideHorizontally.Subscribe<&SlideListener::OnStartHorizontally>(this);
        jelly.finishSlideHorizontally.Subscribe<&SlideListener::OnFinishHorizontally>(this);
    }
    // Must undo each subscription made in Listen. The jellies belong to the pool and outlive a
    // listener local to a test, so a subscription left behind would point at a dead object.
    void Stop(JellyView& jelly) {
        jelly.startSlideVertically.Unsubscribe<&SlideListener::OnStartVertically>(this);
        jelly.finishSlideVertically.Unsubscribe<&SlideListener::OnFinishVertically>(this);
        jelly.startSlideHorizontally.Unsubscribe<&SlideListener::OnStartHorizontally>(this);
        jelly.finishSlideHorizontally.Unsubscribe<&SlideListener::OnFinishHorizontally>(this);
    }
    std::string log;
};

// Each jelly covers two cells here, so a walk over cells instead of jellies would log each mark
// twice.
TEST_F(JellyBlockTest, SlideNotificationsReachEachDistinctJellyOnce) {
    JellyBlock& block = BuildBlock({{R, R}, {B, B}});
    JellyView* red = block.FindJellyViewAt(0);
    JellyView* blue = block.FindJellyViewAt(1);
    SlideListener redHears, blueHears;
    redHears.Listen(*red);
    blueHears.Listen(*blue);

    block.OnStartSlideHorizontally(kRowBounds);
    EXPECT_EQ(block.GetSlideState(), SlideState::Horizontal);
    EXPECT_EQ(block.GetSlideBounds(), kRowBounds);
    EXPECT_EQ(block.MainBlockView().GetSlideState(), SlideState::Horizontal);
    // Not built, but it records the state for a copy made later in the slide.
    EXPECT_EQ(block.PortalBlockView().GetSlideState(), SlideState::Horizontal);
    EXPECT_EQ(red->GetSlideState(), SlideState::Horizontal);
    EXPECT_EQ(red->GetSlideBounds(), kRowBounds);

    block.OnEnterSlidePortal();
    EXPECT_FALSE(red->jellyEffect->IsEffectEnabled());
    EXPECT_FALSE(blue->jellyEffect->IsEffectEnabled());
    block.OnExitSlidePortal();
    EXPECT_TRUE(red->jellyEffect->IsEffectEnabled());

    block.OnFinishSlideHorizontally();
    EXPECT_EQ(block.GetSlideState(), SlideState::None);
    EXPECT_EQ(red->GetSlideState(), SlideState::None);
    block.OnStartSlideVertically(kColumnBounds);
    EXPECT_EQ(blue->GetSlideState(), SlideState::Vertical);
    block.OnFinishSlideVertically();

    EXPECT_EQ(redHears.log, "sh3 fh sv3 fv ");
    EXPECT_EQ(blueHears.log, "sh3 fh sv3 fv ");

    // Clearing in the middle of a slide must also end the slide state. The logs were compared
    // above, so whatever this slide adds to them doesn't matter.
    block.OnStartSlideVertically(kColumnBounds);
    block.Clear();
    EXPECT_EQ(block.GetSlideState(), SlideState::None);
    redHears.Stop(*red);
    blueHears.Stop(*blue);
}

TEST_F(JellyBlockTest, BuildPlacesTheBlockUnderItsPositionProvider) {
    JellyBlock& block = BuildBlock({{R, G}, {B, Y}}, {4.0f, 0.0f, -2.0f});
    EXPECT_EQ(block.transform().Parent(), &board->transform());
    EXPECT_EQ(block.transform().LocalPosition(), glm::vec3(4.0f, 0.0f, -2.0f));
    EXPECT_TRUE(block.HasAnyJelly());
    EXPECT_EQ(block.RowsCount(), 2);
    EXPECT_EQ(block.ColumnsCount(), 2);
    // The refill form keeps the services.
    block.Clear();
    EXPECT_FALSE(block.HasAnyJelly());
    // One colour throughout joins into a single jelly, so cell (1, 1) takes its colour from the
    // jelly anchored at (0, 0).
    block.Build(ColorMatrix{{Y, Y}, {Y, Y}});
    EXPECT_EQ(block.GetJelliesCount(), 1);
    EXPECT_EQ(block.GetColorTypeAt({1, 1}), Y);
}

} // namespace
} // namespace wg::test
