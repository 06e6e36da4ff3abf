#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/presentation/IColorMaterialProvider.h"
#include "tests/game/board/BoardFixture.h"

namespace wg::test {
namespace {

// Jellies named by their block's letter and the first cell they cover in fill order ("A10" is
// block A, column 1, row 0); batches in order, jellies in batch order, batches split by " | ".
class MergeBatchTest : public BoardTest {
protected:
    void NameJellies() {
        // Names are keyed by pointer, so entries from a field built earlier must not remain.
        jellyNames.clear();
        board->PerformActionOnEachJellyBlockInMatrix([&](JellyBlock& block) {
            for (int r = 0; r < block.RowsCount(); ++r)
                for (int c = 0; c < block.ColumnsCount(); ++c) {
                    JellyView* jelly = block.FindJellyViewAt(MatrixIndex{c, r});
                    // Cells without a jelly are skipped, and a jelly covering several cells keeps
                    // the name of the first one visited. A tall jelly in column 1 of block A is
                    // met at rows 0 and 1 and stays "A10".
                    if (jelly && !jellyNames.contains(jelly))
                        jellyNames[jelly] = std::string(1, names.at(&block)) + std::to_string(c) + std::to_string(r);
                }
        });
    }

    std::string Describe(const JellyBlocksController::MergeBatches& batches) const {
        std::string out;
        for (const JellyViewMergeBatch& batch : batches) {
            if (!out.empty()) out += " | ";
            std::string line;
            for (JellyView* jelly : batch.JellyViews()) {
                if (!line.empty()) line += ' ';
                // The lookup throws for a jelly that has no name, so NameJellies has to run first
                // on the same field.
                line += jellyNames.at(jelly);
            }
            out += line;
        }
        return out;
    }

    // Only the lettered blocks dirty.
    void MarkDirty(const std::string& letters) {
        board->PerformActionOnEachJellyBlockInMatrix([&](JellyBlock& block) {
            // The flag is written on every block, false as well as true, so no dirty state from
            // building the field leaks into the case.
            block.SetDirtyForMergeOrExtension(letters.find(names.at(&block)) != std::string::npos);
        });
    }

    std::map<const JellyView*, std::string> jellyNames;
};

// One detection case: field lists the cell rows from the top, dirty holds the letters of the dirty
// blocks, and expected is in the format of Describe, empty when no batch is found.
struct BatchCase {
    const char* name;
    std::vector<std::string> field;
    std::string dirty;
    std::string expected;
    // Lets a failing test print the case's name instead of the raw contents of the struct.
    friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }
};

class MergeBatchDetection : public MergeBatchTest, public ::testing::WithParamInterface<BatchCase> {};

// Blocks are 2 by 2 cells. In the field gy, rb, rg, py, block A is the upper two rows and B the
// lower two; the red at A's column 0, row 1 lies directly above the red at B's column 0, row 0,
// which gives "A01 B00". One dirty block at a border is enough for a pair.
TEST_P(MergeBatchDetection, FindsSameColouredJelliesAcrossBordersOfDirtyBlocks) {
    const BatchCase& c = GetParam();
    BuildFrozen(c.field, 2);
    NameJellies();
    MarkDirty(c.dirty);
    EXPECT_EQ(Describe(board->CalculateJellyViewMergeBatches()), c.expected);
}

// The last two cases share a field in which the reds of A, B, C and D form a ring. With all four
// dirty, every border is examined and the pairs chain into one batch. With only A dirty, the
// borders of D with B and C are not examined, so nothing links A's two pairs and they stay
// separate.
INSTANTIATE_TEST_SUITE_P(
    JellyBlocksController, MergeBatchDetection,
    ::testing::Values(
        // A's right column is one tall red jelly; B's left column is red over blue.
        BatchCase{"TallJellyPairsOnce", {"grry", "brbp"}, "AB", "A10 B00"},
        BatchCase{"OneOfTwoColumnsAbove", {"gy", "rb", "rg", "py"}, "AB", "A01 B00"},
        BatchCase{"DiagonalIsNoBorder", {"gybp", "yrpb", "bprg", "pbyg"}, "ABCD", ""},
        // B's top row is one wide red jelly touching both neighbours.
        BatchCase{"ChainAcrossThreeBlocks", {"grrrrg", "ybpypb"}, "ABC", "A10 B00 C00"},
        BatchCase{"PairInsideOneBlockIsNoBatch", {"rrgg", "bbyy"}, "AB", ""},
        BatchCase{"LineEndsAreNotNeighbours", {"rgbpyr", "rgbpyr"}, "ABC", ""},
        BatchCase{"DirtyLeftNextToClean", {"grrp", "bypb"}, "A", "A10 B00"},
        BatchCase{"DirtyRightNextToClean", {"grrp", "bypb"}, "B", "A10 B00"},
        BatchCase{"TwoCleanBlocksAreIgnored", {"grrp", "bypb"}, "", ""},
        // Reds of four blocks found as two batches that share jellies: combined into one, in
        // the order they were first found.
        BatchCase{"OverlappingBatchesCombine", {"grrg", "rgry", "rrrb", "gypb"}, "ABCD", "A01 C00 D00 B00 A10"},
        BatchCase{"OnlyTheDirtyBlocksBorders", {"grrg", "rgry", "rrrb", "gypb"}, "A", "A01 C00 | A10 B00"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Guards the table above: the two cells must hold the same jelly pointer, or those cases would not
// test tall and wide jellies at all. JellyAt takes the block's column and row, then the cell's
// column and row inside it.
TEST_F(MergeBatchTest, PreconditionJelliesJoinAsTheCasesAssume) {
    BuildFrozen({"grry", "brbp"}, 2);
    EXPECT_EQ(JellyAt(0, 0, 1, 0), JellyAt(0, 0, 1, 1));
    board->Clear();
    BuildFrozen({"grrrrg", "ybpypb"}, 2);
    EXPECT_EQ(JellyAt(1, 0, 0, 0), JellyAt(1, 0, 1, 0));
}

// An empty list means the batches were calculated and none were found, while null means nothing is
// cached. Callers have to tell the two apart.
TEST_F(MergeBatchTest, CacheIsAnEmptyListWhenNothingIsDirtyAndNoneOnceCleared) {
    BuildFrozen({"grrp", "bypb"}, 2);
    board->SetIsAllJellyBlocksDirtyForMergeOrExtension(false);
    board->CalculateAndCacheDirtyJellyViewMergeBatches();
    ASSERT_NE(board->CachedMergeBatches(), nullptr);
    EXPECT_TRUE(board->CachedMergeBatches()->empty());
    board->ClearCachedJellyViewMergeBatches();
    EXPECT_EQ(board->CachedMergeBatches(), nullptr);
}

TEST_F(MergeBatchTest, RocketTargetIsTheFirstFreeJellyOutsideTheCache) {
    BuildFrozen({"grrp", "bypb"}, 2);
    NameJellies();
    board->SetIsAllJellyBlocksDirtyForMergeOrExtension(true);
    // Nothing cached: the first red in board order.
    board->ClearCachedJellyViewMergeBatches();
    // Asserted before the name lookup, which would throw on a null jelly.
    ASSERT_NE(board->FindJellyViewNotInCachedMergeBatches(JellyColorType::red), nullptr);
    EXPECT_EQ(jellyNames.at(board->FindJellyViewNotInCachedMergeBatches(JellyColorType::red)), "A10");
    board->CalculateAndCacheDirtyJellyViewMergeBatches();
    // Both reds are in the cached batch.
    EXPECT_EQ(board->FindJellyViewNotInCachedMergeBatches(JellyColorType::red), nullptr);
    // The field has two blue jellies, at A01 and in block B, and neither is in a batch, so the
    // first in board order is returned.
    ASSERT_NE(board->FindJellyViewNotInCachedMergeBatches(JellyColorType::blue), nullptr);
    EXPECT_EQ(jellyNames.at(board->FindJellyViewNotInCachedMergeBatches(JellyColorType::blue)), "A01");
    // No jelly matches this colour value, so the search ends with null.
    EXPECT_EQ(board->FindJellyViewNotInCachedMergeBatches(JellyColorType::nan), nullptr);
}

// The only batch is the red pair A10 and B00. The green jelly shares block A with one of them but
// is outside the batch, so it shows whether highlighting touches more than the batch.
TEST_F(MergeBatchTest, HighlightNonHighlightAndResetSwapTheBatchMaterials) {
    BuildFrozen({"grrp", "bypb"}, 2);
    board->SetIsAllJellyBlocksDirtyForMergeOrExtension(true);
    const JellyBlocksController::MergeBatches batches = board->CalculateJellyViewMergeBatches();
    ASSERT_EQ(batches.size(), 1u);
    IColorMaterialProvider& materials = *board->ColorMaterialProvider();
    JellyView* red = JellyAt(0, 0, 1, 0);
    JellyView* green = JellyAt(0, 0, 0, 0);
    // Taken before highlighting, so the later comparison is with the untouched material.
    const MaterialPtr plainGreen = green->GetJellySharedMaterial();

    board->HighlightJellyViewsInMergeBatches(batches);
    EXPECT_EQ(red->GetJellySharedMaterial(), materials.ProvideHighlightedMaterial(JellyColorType::red));
    EXPECT_EQ(JellyAt(1, 0, 0, 0)->GetJellySharedMaterial(), materials.ProvideHighlightedMaterial(JellyColorType::red));
    EXPECT_EQ(green->GetJellySharedMaterial(), plainGreen);

    board->NonHighlightJellyViewsInMergeBatches(batches);
    EXPECT_EQ(red->GetJellySharedMaterial(), materials.ProvideNonHighlightedMaterial(JellyColorType::red));

    // Takes no batches: it goes back to the plain material of each jelly's colour, whichever of
    // the two swaps came before.
    board->ResetAllJellyViewsMaterial();
    EXPECT_EQ(red->GetJellySharedMaterial(), materials.ProvideMaterial(JellyColorType::red));
}

// ----------------------------------------------------------------------------- combining

struct CombineCase {
    const char* name;
    std::vector<std::vector<int>> batches;
    std::vector<std::vector<int>> expected;
    friend void PrintTo(const CombineCase& c, std::ostream* os) { *os << c.name; }
};

// Needs no board fixture, because the combining function is static and works only on the batches
// passed in.
class MergeBatchCombining : public ::testing::TestWithParam<CombineCase> {};

// Combining only compares jellies, so stand-ins named by number will do.
TEST_P(MergeBatchCombining, JoinsUntilNoTwoBatchesShareAJelly) {
    const CombineCase& c = GetParam();
    std::array<char, 16> storage{};
    // The address of byte n stands for jelly n. It is unique and can be compared but must not be
    // dereferenced, and n has to stay below the 16 bytes of storage.
    auto jelly = [&](int n) { return reinterpret_cast<JellyView*>(&storage[static_cast<std::size_t>(n)]); };
    JellyBlocksController::MergeBatches input;
    for (const std::vector<int>& batch : c.batches) {
        JellyViewMergeBatch b;
        for (int n : batch) b.TryAddJellyView(jelly(n));
        input.push_back(b);
    }
    const JellyBlocksController::MergeBatches result = JellyBlocksController::CombineMergeBatchesWithSameJellyViews(input);
    std::vector<std::vector<int>> numbers;
    for (const JellyViewMergeBatch& batch : result) {
        std::vector<int>& out = numbers.emplace_back();
        // Subtracting the start of the storage turns the address back into its number.
        for (JellyView* j : batch.JellyViews()) out.push_back(static_cast<int>(reinterpret_cast<char*>(j) - storage.data()));
    }
    EXPECT_EQ(numbers, c.expected);
}

// Order is compared too: a joined batch keeps the place of its earliest member, and jellies are
// appended as they are taken in. For {1, 2}, {5, 6}, {3, 4}, {2, 3}, the first batch takes in {2,
// 3} and becomes {1, 2, 3}; it now shares 3 with {3, 4} and grows to {1, 2, 3, 4}, still ahead of
// {5, 6}.
INSTANTIATE_TEST_SUITE_P(
    JellyBlocksController, MergeBatchCombining,
    ::testing::Values(CombineCase{"DisjointKeepTheirOrder", {{3, 4}, {1, 2}}, {{3, 4}, {1, 2}}},
                      CombineCase{"SharedJellyJoins", {{1, 2}, {2, 3}, {4, 5}}, {{1, 2, 3}, {4, 5}}},
                      // One pass would leave {1, 2, 3} and {3, 4}, counting jelly 3 twice.
                      CombineCase{"BridgeJoinsEverything", {{1, 2}, {3, 4}, {2, 3}}, {{1, 2, 3, 4}}},
                      CombineCase{"BridgeKeepsLaterBatchesInPlace", {{1, 2}, {5, 6}, {3, 4}, {2, 3}}, {{1, 2, 3, 4}, {5, 6}}},
                      CombineCase{"Empty", {}, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
} // namespace wg::test
