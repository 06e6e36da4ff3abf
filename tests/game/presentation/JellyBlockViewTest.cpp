#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/presentation/JellyBlockFixture.h"

namespace wg::test {
namespace {

struct JellyShape {
    MatrixIndex anchor;
    glm::ivec2 extent;
};

struct BuildCase {
    const char* name;
    ColorMatrix colors;
    std::string layout;              // see Layout()
    std::vector<JellyShape> jellies; // in visit order
    bool drawnAsRectangles;          // a region that is no rectangle reaches over another jelly
    friend void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }
};

class BuildFromColorMatrix : public JellyBlockTest, public ::testing::WithParamInterface<BuildCase> {};

TEST_P(BuildFromColorMatrix, JoinsSameColouredNeighboursIntoStretchedJellies) {
    const BuildCase& c = GetParam();
    JellyBlock& block = BuildBlock(c.colors);
    JellyBlockView& view = block.MainBlockView();
    EXPECT_EQ(Layout(view), c.layout);
    ASSERT_EQ(block.GetJelliesCount(), static_cast<int>(c.jellies.size()));
    for (std::size_t i = 0; i < c.jellies.size(); ++i) {
        SCOPED_TRACE(i);
        const JellyView* jelly = block.FindJellyViewAt(static_cast<int>(i));
        ASSERT_NE(jelly, nullptr);
        EXPECT_EQ(jelly->InitialMatrixPosition(), c.jellies[i].anchor);
        EXPECT_EQ(jelly->ExtendSize(), c.jellies[i].extent);
        ExpectDrawnOver(*jelly, block.RowsCount());
        EXPECT_EQ(jelly->transform().LocalScale(), glm::vec3(1.0f));
    }
    EXPECT_EQ(block.FindJellyViewAt(static_cast<int>(c.jellies.size())), nullptr);
    if (c.drawnAsRectangles) ExpectDrawnAsRectangles(view);
    // Every cell's colour is its jelly's.
    for (int r = 0; r < block.RowsCount(); ++r)
        for (int col = 0; col < block.ColumnsCount(); ++col)
            EXPECT_EQ(block.GetColorTypeAt({col, r}), c.colors[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]);
}

INSTANTIATE_TEST_SUITE_P(
    JellyBlockView, BuildFromColorMatrix,
    ::testing::Values(
        BuildCase{"FullSquare", {{R, R}, {R, R}}, "aa/aa", {{{0, 0}, {1, 1}}}, true},
        BuildCase{"TwoRows", {{R, R}, {B, B}}, "aa/bb", {{{0, 0}, {1, 0}}, {{0, 1}, {1, 0}}}, true},
        BuildCase{"TwoColumns", {{R, B}, {R, B}}, "ab/ab", {{{0, 0}, {0, 1}}, {{1, 0}, {0, 1}}}, true},
        // The red region is an L: its jelly is drawn over the whole block, blue cell included.
        BuildCase{"LShape", {{R, R}, {B, R}}, "aa/ba", {{{0, 0}, {1, 1}}, {{0, 1}, {0, 0}}}, false},
        // Left and upper neighbours are both red but different jellies: the cell joins the one
        // above, which grows over it, instead of the one-cell jelly on its left.
        BuildCase{"SameColourDifferentJellies", {{B, R}, {R, R}}, "ab/cb",
                  {{{0, 0}, {0, 0}}, {{1, 0}, {0, 1}}, {{0, 1}, {0, 0}}}, true},
        // A jelly that came down by an earlier cell of the row is not grown a second time.
        BuildCase{"RowBrokenUnderWideJelly", {{R, R, R}, {R, G, R}, {B, B, B}}, "aaa/aba/ccc",
                  {{{0, 0}, {2, 1}}, {{1, 1}, {0, 0}}, {{0, 2}, {2, 0}}}, false}),
    [](const ::testing::TestParamInfo<BuildCase>& row) { return std::string(row.param.name); });

TEST_F(JellyBlockTest, AllDifferentColoursMakeOneJellyPerCell) {
    JellyBlock& block = BuildBlock({{R, G, B}, {G, B, R}, {B, R, G}});
    EXPECT_EQ(block.GetJelliesCount(), 9);
    ExpectDrawnAsRectangles(block.MainBlockView());
}

TEST_F(JellyBlockTest, SpawnsJelliesAtTheCentresOfTheirCells) {
    struct Row {
        int n;
        float width;
        MatrixIndex cell;
        glm::vec3 local;
    };
    const Row rows[] = {
        {3, 1.0f, {2, 1}, {1, 0, 0}},   {3, 1.0f, {0, 0}, {-1, 0, 1}},    {3, 1.0f, {2, 2}, {1, 0, -1}},
        {3, 1.0f, {1, 1}, {0, 0, 0}},   {2, 1.0f, {0, 0}, {-0.5f, 0, 0.5f}}, {2, 1.0f, {1, 1}, {0.5f, 0, -0.5f}},
        {2, 2.0f, {1, 0}, {1, 0, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cell.ToString() + " of " + std::to_string(row.n));
        service.jellyViewWidth = row.width;
        ColorMatrix colors(static_cast<std::size_t>(row.n), std::vector<JellyColorType>(static_cast<std::size_t>(row.n), G));
        // A checkerboard, so every cell holds its own jelly.
        for (int r = 0; r < row.n; ++r)
            for (int c = 0; c < row.n; ++c)
                colors[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = (r + c) % 2 ? G : R;
        JellyBlock& block = BuildBlock(colors);
        const JellyView* jelly = block.FindJellyViewAt(row.cell);
        ASSERT_NE(jelly, nullptr);
        EXPECT_EQ(jelly->transform().Parent(), block.mainBlockViewParent);
        const glm::vec3 at = jelly->transform().LocalPosition();
        EXPECT_NEAR(at.x, row.local.x, 1e-5f);
        EXPECT_NEAR(at.y, row.local.y, 1e-5f);
        EXPECT_NEAR(at.z, row.local.z, 1e-5f);
        EXPECT_EQ(jelly->ExtendSize(), glm::ivec2(0));
        block.Clear();
        blockPool->ReturnElement(block);
    }
}

TEST_F(JellyBlockTest, ClearGivesEveryJellyBackOnceAndDeactivatesTheParent) {
    JellyBlock& block = BuildBlock({{R, R}, {B, G}});
    EXPECT_TRUE(block.mainBlockViewParent->gameObject().ActiveSelf());
    EXPECT_EQ(jellyPool->OutOfPoolCount(), 3u);
    block.Clear();
    EXPECT_EQ(jellyPool->OutOfPoolCount(), 0u);
    EXPECT_EQ(jellyPool->InPoolCount(), 3u);
    EXPECT_FALSE(block.mainBlockViewParent->gameObject().ActiveSelf());
    EXPECT_FALSE(block.MainBlockView().IsBuilt());
    EXPECT_EQ(block.GetJelliesCount(), 0);
    block.Clear(); // harmless on a cleared block
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Joined();
}

TEST_F(JellyBlockTest, RebuildingABuiltViewDoesNotStrandItsJellies) {
    JellyBlock& block = BuildBlock({{R, R}, {B, G}});
    block.Build(ColorMatrix{{Y, Y}, {Y, Y}});
    EXPECT_EQ(jellyPool->OutOfPoolCount(), 1u);
    EXPECT_EQ(block.GetJelliesCount(), 1);
}

TEST_F(JellyBlockTest, OutOfRangeReadsAreLoggedNotFatal) {
    JellyBlock& block = BuildBlock({{R, R}, {B, G}});
    EXPECT_EQ(block.FindJellyViewAt(MatrixIndex{2, 0}), nullptr);
    EXPECT_EQ(block.GetColorTypeAt({-1, 0}), JellyColorType::nan);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "outside its 2 x 2 matrix"), 2u);
}

TEST_F(JellyBlockTest, PrintColorMatrixLogsEveryCellInFillOrder) {
    JellyBlock& block = BuildBlock({{R, G}, {B, B}});
    MergeAt(block, {{1, 0}});
    log.Clear();
    block.PrintColorMatrix();
    ASSERT_EQ(log.Lines().size(), 4u);
    EXPECT_NE(log.Lines()[0].text.find("red"), std::string::npos);
    EXPECT_NE(log.Lines()[1].text.find("nan"), std::string::npos);
    EXPECT_NE(log.Lines()[2].text.find("blue"), std::string::npos);
}

// ----------------------------------------------------------------------------- extension

struct ExtendCase {
    const char* name;
    ColorMatrix colors;
    std::vector<MatrixIndex> merged; // first cells of the jellies that merge away
    std::string layout;              // after extension
    std::vector<JellyShape> jellies; // in visit order, after extension
    friend void PrintTo(const ExtendCase& c, std::ostream* os) { *os << c.name; }
};

class ExtendJellies : public JellyBlockTest, public ::testing::WithParamInterface<ExtendCase> {};

TEST_P(ExtendJellies, GrowsTheRemainingJelliesOverTheFreedCells) {
    const ExtendCase& c = GetParam();
    JellyBlock& block = BuildBlock(c.colors);
    std::vector<JellyView*> leaving;
    for (MatrixIndex cell : c.merged) leaving.push_back(block.FindJellyViewAt(cell));
    for (JellyView* jelly : leaving) ASSERT_TRUE(jelly->Merge(glm::vec3(0, 2, 0), glm::vec3(0.0f)));
    EXPECT_EQ(block.DirtyForMergeOrExtension(), !c.merged.empty());

    block.ExtendJellies();
    JellyBlockView& view = block.MainBlockView();
    // The cells are taken at once; the drawing follows over the extension time.
    EXPECT_EQ(Layout(view), c.layout);
    StepSeconds(service.extendDuration + 0.05f);
    EXPECT_EQ(Layout(view), c.layout);
    ASSERT_EQ(block.GetJelliesCount(), static_cast<int>(c.jellies.size()));
    for (std::size_t i = 0; i < c.jellies.size(); ++i) {
        SCOPED_TRACE(i);
        const JellyView* jelly = block.FindJellyViewAt(static_cast<int>(i));
        EXPECT_EQ(jelly->InitialMatrixPosition(), c.jellies[i].anchor);
        EXPECT_EQ(jelly->ExtendSize(), c.jellies[i].extent);
    }
    ExpectDrawnAsRectangles(view);

    // Nothing is left to grow into.
    block.ExtendJellies();
    EXPECT_EQ(Layout(view), c.layout);
}

INSTANTIATE_TEST_SUITE_P(
    JellyBlockView, ExtendJellies,
    ::testing::Values(
        // Fails left, grows right, fails left and right, grows down.
        ExtendCase{"TwoByTwoFromOneCorner", {{R, G}, {B, Y}}, {{1, 0}, {0, 1}, {1, 1}}, "aa/aa", {{{0, 0}, {1, 1}}}},
        // The first jelly met takes the space next to it; the other grows left over what is left.
        ExtendCase{"ThreeByThreeTwoCorners",
                   {{R, G, R}, {G, B, G}, {R, G, Y}},
                   {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}},
                   "aaa/aaa/bbb",
                   {{{0, 0}, {2, 1}}, {{2, 2}, {-2, 0}}}},
        // Growing on the anchor's side of a jelly spanning two cells: it must cover all three.
        ExtendCase{"GrowsTowardsItsAnchor",
                   {{G, R, R}, {B, B, B}, {Y, Y, Y}},
                   {{0, 0}},
                   "aaa/bbb/ccc",
                   {{{0, 0}, {2, 0}}, {{0, 1}, {2, 0}}, {{0, 2}, {2, 0}}}},
        // Same along rows: a two-row jelly at the bottom grows up.
        ExtendCase{"GrowsUpTowardsItsAnchor",
                   {{G, B, Y}, {R, B, Y}, {R, B, Y}},
                   {{0, 0}},
                   "abc/abc/abc",
                   {{{0, 0}, {0, 2}}, {{1, 0}, {0, 2}}, {{2, 0}, {0, 2}}}},
        // Right, down, then up on its anchor's side.
        ExtendCase{"GrowsOverTheWholeBlock",
                   {{R, G, B}, {Y, Y, P}, {R, G, B}},
                   {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
                   "aaa/aaa/aaa",
                   {{{0, 0}, {2, 2}}}},
        // The L-shaped red jelly gets the blue cell back once blue has merged.
        ExtendCase{"LShapeTakesBackItsCell", {{R, R}, {B, R}}, {{0, 1}}, "aa/aa", {{{0, 0}, {1, 1}}}},
        ExtendCase{"FullBlockDoesNotChange", {{R, R}, {B, B}}, {}, "aa/bb", {{{0, 0}, {1, 0}}, {{0, 1}, {1, 0}}}}),
    [](const ::testing::TestParamInfo<ExtendCase>& row) { return std::string(row.param.name); });

TEST_F(JellyBlockTest, ExtensionAfterAnchorSideGrowthUsesTheWholeRange) {
    // After red has grown left over three cells, a later extension tries from its true range:
    // with the row below freed it comes down over all three columns at once.
    JellyBlock& block = BuildBlock({{G, R, R}, {B, B, B}, {Y, P, Y}});
    MergeAt(block, {{0, 0}});
    block.ExtendJellies();
    StepSeconds(0.3f);
    MergeAt(block, {{0, 1}});
    block.ExtendJellies();
    StepSeconds(0.3f);
    EXPECT_EQ(Layout(block.MainBlockView()), "aaa/aaa/bcd");
    ExpectDrawnAsRectangles(block.MainBlockView());
}

TEST_F(JellyBlockTest, NegativeExtentGrowingOnItsAnchorSideKeepsItsCells) {
    // Red grows left (extent -1, anchor on the right end), then right, on its anchor's side.
    JellyBlock& block = BuildBlock({{G, R, B}, {Y, Y, Y}, {P, P, P}});
    MergeAt(block, {{0, 0}});
    block.ExtendJellies();
    StepSeconds(0.3f);
    JellyView* red = block.FindJellyViewAt(MatrixIndex{1, 0});
    EXPECT_EQ(red->InitialMatrixPosition(), (MatrixIndex{1, 0}));
    EXPECT_EQ(red->ExtendSize(), glm::ivec2(-1, 0));
    MergeAt(block, {{2, 0}});
    block.ExtendJellies();
    StepSeconds(0.3f);
    EXPECT_EQ(Layout(block.MainBlockView()), "aaa/bbb/ccc");
    EXPECT_EQ(red->InitialMatrixPosition(), (MatrixIndex{2, 0}));
    EXPECT_EQ(red->ExtendSize(), glm::ivec2(-2, 0));
    ExpectDrawnAsRectangles(block.MainBlockView());
}

TEST_F(JellyBlockTest, OverlappingExtensionAnimationsAddUp) {
    JellyBlock& block = BuildBlock({{R, G, B}, {G, B, R}, {B, R, G}});
    JellyView* jelly = block.FindJellyViewAt(MatrixIndex{0, 0});
    const glm::vec3 start = jelly->transform().LocalPosition();
    jelly->AnimateExtendSizeByDelta({1, 0}, 0.2f);
    Step(3);
    jelly->AnimateExtendSizeByDelta({1, 0}, 0.2f);
    EXPECT_EQ(jelly->ExtendSize(), glm::ivec2(2, 0)); // at once
    StepSeconds(0.5f);
    EXPECT_NEAR(jelly->transform().LocalPosition().x, start.x + 1.0f, 1e-4f);
    EXPECT_NEAR(jelly->transform().LocalPosition().z, start.z, 1e-4f);
    EXPECT_NEAR(jelly->stretchableMesh->ExtendSize().x, 2.0f, 1e-4f);
    EXPECT_FALSE(jelly->ContainsSequence(JellyView::ExtendSequenceID));
}

TEST_F(JellyBlockTest, ForcedExtensionMovesHalfACellPerCell) {
    JellyBlock& block = BuildBlock({{R, G, B}, {G, B, R}, {B, R, G}});
    JellyView* jelly = block.FindJellyViewAt(MatrixIndex{0, 0});
    ASSERT_EQ(jelly->transform().LocalPosition(), glm::vec3(-1, 0, 1));
    jelly->ForceExtendSizeByDelta(glm::ivec2(1, 0));
    EXPECT_EQ(jelly->transform().LocalPosition(), glm::vec3(-0.5f, 0, 1));
    EXPECT_EQ(jelly->stretchableMesh->ExtendSize(), glm::vec2(1, 0));
    jelly->ForceExtendSizeByDelta(MatrixIndex{0, 1});
    EXPECT_EQ(jelly->transform().LocalPosition(), glm::vec3(-0.5f, 0, 0.5f));
    EXPECT_EQ(jelly->stretchableMesh->ExtendSize(), glm::vec2(1, 1));
    // No wobble from the jump.
    Step(2);
    EXPECT_EQ(jelly->jellyEffect->NormalizedDeviation(), glm::vec2(0.0f));
}

} // namespace
} // namespace wg::test
