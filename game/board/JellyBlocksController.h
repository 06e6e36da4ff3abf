#pragma once
// The board: the grid of blocks built from a level's main field, the single truth of which block
// stands in which cell, and the state machine of a turn. Input drives it through the slide entry
// points; the level and the HUD listen to its four events.
//
// One turn, as states of the board (one object per StateKind, each in game/board/states/); "at
// once" means inside the same call, so a board with nothing to do passes through in one frame:
//
//   any --Build(level)--> Idle --> MergeBlocksCheckOnStart   (every block of the new board is dirty)
//   any --Clear--> Idle                                      (unlocked; blocks back in their pools)
//   any --DisableActions--> Idle, locked                     (nothing changes until Build or Clear)
//   ReadyForSlide                                            (on entry: onReadyForSlide)
//       --StartSlideHorizontal / StartSlideVertical(a block on the board)-->
//           SlideBlocksHorizontally / SlideBlocksVertically
//   SlideBlocks* --Apply*SlideDelta--> itself                (the line follows the drag; the batches
//                                                             it would merge are highlighted)
//   SlideBlocks* --Finish*: the line glides onto cell centres (onJellyBlocksMatrixSlided if it
//                moved)--> MergeBlocks
//   MergeBlocks, MergeBlocksCheckOnStart
//       --no cached batch--> ActivateBoosters                (at once)
//       --every batch merged (onJelliesReachMergePoint, onJelliesMerged per batch), then
//         DelayAfterMerge--> ActivateBoosters                (a rocket fired meanwhile adds a merge)
//   ActivateBoosters --when the largest batch earned one (from level 4), a rocket armed on a
//                      random jelly of the first dirty block--> ExtendBlocks  (at once)
//   ExtendBlocks --no dirty block--> ReadyForSlide           (at once)
//   ExtendBlocks --dirty blocks refilled, after ExtendAnimationDuration + DelayAfterExtend, the
//                refill's batches cached--> MergeBlocks
//
// The grid is jellyBlocksMatrix[row][column]; a null cell is a hole. Row 0 is the top row and lies
// at the largest local z, column 0 the left one at the smallest local x.
//
// Clear and DisableActions kill every sequence, routine and delayed call of the board, which is how
// a level end interrupts a merge or a refill in progress.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/tween/TweenTypes.h"
#include "game/board/IColorMatrixProvider.h"
#include "game/board/JellyColorType.h"
#include "game/board/JellyViewMergeBatch.h"
#include "game/board/MatrixIndex.h"
#include "game/board/SlideBounds.h"
#include "game/framework/Multicast.h"
#include "game/framework/TemplatePool.h"
#include "game/framework/BaseInjectable.h"

namespace wg {

class GoalsController;
class IColorMaterialProvider;
class IGoalCounterLookup;
class IExitableState;
class IGameStaticDataService;
class JellyBlock;
class JellyView;
struct Level;

class JellyBlocksController : public BaseInjectable {
    WG_COMPONENT(JellyBlocksController)

public:
    // One object per kind, registered on creation in this order.
    enum class StateKind {
        Idle,
        ReadyForSlide,
        SlideBlocksHorizontally,
        SlideBlocksVertically,
        MergeBlocks,
        ActivateBoosters,
        ExtendBlocks,
        MergeBlocksCheckOnStart,
    };
    static constexpr std::size_t kStateKindCount = static_cast<std::size_t>(StateKind::MergeBlocksCheckOnStart) + 1;

    // Each defined in game/board/states/.
    class StateIdle;
    class StateReadyForSlide;
    class StateSlideBlocks;
    class StateSlideBlocksHorizontally;
    class StateSlideBlocksVertically;
    class StateMergeBlocks;
    class StateMergeBlocksCheckOnStart;
    class StateActivateBoosters;
    class StateExtendBlocks;

    using BlocksMatrix = std::vector<std::vector<JellyBlock*>>;
    using MergeBatches = std::vector<JellyViewMergeBatch>;

    // --- set in the editor (or injected). The in-game screen is needed only to find where a
    // colour's goal counter is drawn.
    IGoalCounterLookup* gameScreen = nullptr;
    GoalsController* goalsController = nullptr;
    JellyView* jellyViewTemplate = nullptr;
    JellyBlock* jellyBlockTemplate = nullptr;

    // --- events, subscribers called oldest first
    Multicast<> onReadyForSlide;
    Multicast<> onJellyBlocksMatrixSlided;
    Multicast<JellyColorType, int> onJelliesReachMergePoint;
    Multicast<JellyColorType, int> onJelliesMerged;

    JellyBlocksController();
    // A copy takes only what the editor sets; pools, services and states are made on its creation.
    JellyBlocksController(const JellyBlocksController& other);
    ~JellyBlocksController() override;

    // --- injection: the in-game screen, which knows where the goal counters are
    std::vector<InjectionType> GetConstructorTypes() const override;
    void Construct(std::span<Behaviour* const> injectableObjects) override;

    // --- lifecycle and level
    // Unlocks, goes idle, lays out the level's blocks and holes, then checks the new board for
    // merges. A board still holding blocks is cleared first.
    void Build(const Level& level);
    // Cancels all pending work, unlocks, goes idle, gives every block and jelly back to its pool;
    // every cell becomes a hole.
    void Clear();
    // Cancels all pending work, goes idle and locks: no state change until the next Build or Clear.
    void DisableActions();
    void HideAllJellies();
    bool IsReadyForSlide() const;
    // Debug: "Next Block" per cell, then the block's colours.
    void PrintBlocksColorMatrix();

    // --- state machine
    // Dropped silently while locked. The new state is current (and named) before its OnEnter runs,
    // so an OnEnter may change state again at once. A kind entered the wrong way (with or without
    // a payload) is logged and ignored.
    void ChangeState(StateKind kind);
    void ChangeState(StateKind kind, JellyBlock& payload);
    std::string_view StateName() const { return stateName; }
    bool IsStateLocked() const { return isStateLocked; }
    IExitableState* CurrentState() const { return currentState; }
    std::optional<StateKind> CurrentStateKind() const { return currentStateKind; }
    IExitableState* FindState(StateKind kind) const;
    // The registered object of that kind as T (a complete state type), or nullptr.
    template <class T>
    T* GetState(StateKind kind) const {
        return dynamic_cast<T*>(FindState(kind));
    }

    // --- slide entry points. Apply and Finish do nothing unless the matching sliding state is
    // current; a block that is not on the board starts nothing (logged).
    void StartSlideHorizontal(JellyBlock& block);
    void StartSlideVertical(JellyBlock& block);
    void ApplyHorizontalSlideDelta(float delta);
    void ApplyVerticalSlideDelta(float delta);
    // The line glides onto cell centres, then the board goes on to merging.
    void FinishSlideHorizontal();
    void FinishSlideVertical();

    // --- board geometry
    int BlocksColumnsCount() const { return blocksColumnsCount; }
    int BlocksRowsCount() const { return blocksRowsCount; }
    // Side of one block view; distance between the centres of two neighbouring blocks.
    float JellyBlockViewWidth() const { return jellyBlockViewWidth; }
    float DistBetweenJellyBlockPivots() const { return distBetweenJellyBlockPivots; }
    float DistanceBetweenJellyBlocks() const;
    const BlocksMatrix& JellyBlocksMatrix() const { return jellyBlocksMatrix; }
    const std::vector<int32_t>& LockedColumnIndexes() const { return lockedColumnIndexes; }
    const std::vector<int32_t>& LockedRowIndexes() const { return lockedRowIndexes; }
    bool IsRowLocked(int rowIndex) const;
    bool IsColumnLocked(int columnIndex) const;

    // --- grid queries (JellyBlocksControllerGrid.cpp)
    // nullptr outside the board and for a hole.
    JellyBlock* FindBlockAt(MatrixIndex matrixIndex) const;
    // First cell holding the block, rows from 0, columns from 0 within a row; (0, 0) when the
    // block is not on the board. Board code uses TryFind, which tells "not found" apart.
    MatrixIndex FindMatrixIndexOfJellyBlock(const JellyBlock& block) const;
    std::optional<MatrixIndex> TryFindMatrixIndexOfJellyBlock(const JellyBlock& block) const;
    // Left to right / top to bottom, holes skipped.
    std::vector<JellyBlock*> FindJellyBlocksInRow(int rowIndex) const;
    std::vector<JellyBlock*> FindJellyBlocksInColumn(int columnIndex) const;
    // The same into `out` (emptied first), for callers that keep their list.
    void FindJellyBlocksInRow(int rowIndex, std::vector<JellyBlock*>& out) const;
    void FindJellyBlocksInColumn(int columnIndex, std::vector<JellyBlock*>& out) const;
    // From the cell of the line's first block to that of its last. A line without blocks has no
    // range: logged, and the range is the line's first cell twice.
    MatrixRange FindMatrixRangeInRow(int rowIndex) const;
    MatrixRange FindMatrixRangeInColumn(int columnIndex) const;
    // A hole strictly between the line's first and last block: such a line cannot rotate as one
    // piece, so it behaves as locked.
    bool IsRowInterruptedByHole(int rowIndex) const;
    bool IsColumnInterruptedByHole(int columnIndex) const;
    // Centre of the cell under the board.
    glm::vec3 CalculateLocalPositionForJellyBlock(MatrixIndex matrixIndex) const;
    // Outer edges of the line's span of blocks, each widened by half a gap.
    SlideBounds CalculateSlideBoundsForRow(int rowIndex) const;
    SlideBounds CalculateSlideBoundsForColumn(int columnIndex) const;
    // Rotate the blocks between the line's first and last block by one cell and mark them dirty.
    // A line interrupted by a hole is left as it is (logged).
    void ShiftJellyBlocksLeftInRow(int rowIndex);
    void ShiftJellyBlocksRightInRow(int rowIndex);
    void ShiftJellyBlocksUpInColumn(int columnIndex);
    void ShiftJellyBlocksDownInColumn(int columnIndex);

    // Every block, row by row from row 0, left to right, holes skipped.
    template <class F>
    void PerformActionOnEachJellyBlockInMatrix(F&& action) const {
        for (const auto& row : jellyBlocksMatrix)
            for (JellyBlock* block : row)
                if (block) action(*block);
    }

    // --- merge batches (JellyBlocksControllerBatches.cpp)
    // nullptr when none is cached.
    const MergeBatches* CachedMergeBatches() const { return hasCachedMergeBatches ? &cachedMergeBatches : nullptr; }
    // The combined batches around every dirty block; an empty list (never none) when there is none.
    MergeBatches CalculateJellyViewMergeBatches() const;
    // The same into `out`, through lists the board keeps: no allocation once they have grown to the
    // board (Build sizes them for it).
    void CalculateJellyViewMergeBatches(MergeBatches& out) const;
    void CalculateAndCacheDirtyJellyViewMergeBatches();
    void ClearCachedJellyViewMergeBatches();
    void SetIsAllJellyBlocksDirtyForMergeOrExtension(bool isDirty);
    // Appends the uncombined pairs around the block standing at the cell, if it is dirty.
    void FindUncombinedMergeBatchesAroundDirtyBlock(MatrixIndex blockMatrixIndex, MergeBatches& mergableBatches) const;
    // Appends the uncombined pairs on the block's four sides (above, below, left, right), dirty or not.
    void FindUncombinedMergeBatchesAroundBlock(MatrixIndex blockMatrixIndex, JellyBlock& block,
                                               MergeBatches& mergableBatches) const;
    // The same, finding the block's cell first; nothing when it is not on the board.
    void FindUncombinedMergeBatchesAroundBlock(JellyBlock& block, MergeBatches& mergableBatches) const;
    void FindMergeBatchesBetweenVerticalBlocks(JellyBlock& blockAbove, JellyBlock& blockBelow,
                                               MergeBatches& mergableBatches) const;
    void FindMergeBatchesBetweenHorizontalBlocks(JellyBlock& leftBlock, JellyBlock& rightBlock,
                                                 MergeBatches& mergableBatches) const;
    // Two cells pair when jellies of one colour cover both: they join the first batch holding
    // either, or start a new one.
    void FindMergeBatchBetweenBlocks(JellyBlock& block1, MatrixIndex colorMatrixIndexInBlock1, JellyBlock& block2,
                                     MatrixIndex colorMatrixIndexInBlock2, MergeBatches& mergableBatches) const;
    // Joins batches that share a jelly, again and again until no two do, so no jelly is counted
    // twice. Batches stay in the order they were first found.
    static MergeBatches CombineMergeBatchesWithSameJellyViews(const MergeBatches& originalBatches);
    // The same into `out`, with `scratch` for the passes in between.
    static void CombineMergeBatchesWithSameJellyViews(const MergeBatches& originalBatches, MergeBatches& out,
                                                      MergeBatches& scratch);
    static JellyViewMergeBatch* FindMergeBatchContainingJellyViews(MergeBatches& mergeBatches,
                                                                   std::span<JellyView* const> jellyViews);
    static JellyViewMergeBatch* FindMergeBatchContainingJellyViews(MergeBatches& mergeBatches,
                                                                   const JellyViewMergeBatch& otherBatch);
    // The first jelly of the colour, blocks row by row and jellies by running index, that can
    // merge and is in no cached batch; nullptr when there is none.
    JellyView* FindJellyViewNotInCachedMergeBatches(JellyColorType colorType) const;
    void ResetAllJellyViewsMaterial();
    void HighlightJellyViewsInMergeBatches(const MergeBatches& mergeBatches);
    void NonHighlightJellyViewsInMergeBatches(const MergeBatches& mergeBatches);
    template <class F>
    static void PerformActionOnJellyViewInMergeBatch(const MergeBatches* mergeBatches, F&& jellyViewAction) {
        if (!mergeBatches) return;
        for (const JellyViewMergeBatch& batch : *mergeBatches)
            for (JellyView* jellyView : batch.JellyViews()) jellyViewAction(*jellyView);
    }

    // --- services, made on creation (null when creation could not make them, logged)
    TemplatePool<JellyView>* JellyViewPool() const { return jellyViewPool.get(); }
    TemplatePool<JellyBlock>* JelliesBlockPool() const { return jelliesBlockPool.get(); }
    IColorMaterialProvider* ColorMaterialProvider() const;
    const IGameStaticDataService* StaticDataService() const { return gameStaticDataService.get(); }
    // Made anew by every Build from the level's refill patterns; a test may put its own in after Build.
    // Shared so a test can keep watching the one it put in.
    const std::shared_ptr<IColorMatrixProvider>& ColorMatrixProvider() const { return colorMatrixProvider; }
    void SetColorMatrixProvider(std::shared_ptr<IColorMatrixProvider> provider) { colorMatrixProvider = std::move(provider); }

protected:
    void Awake() override;

private:
    void CreatePools();
    void RegisterStates();
    void RegisterState(StateKind kind, std::unique_ptr<IExitableState> state);
    void ReturnAllBlocksToPool();
    void FillBoard(const Level& level, int blockWidth);
    // Room in every batch list for the most batches a board of this size can hold.
    void ReserveMergeBatches(int blockWidth);
    // Leaves the current state, then makes `next` current and records its name.
    void MakeCurrent(StateKind kind, IExitableState& next);
    StateSlideBlocks* CurrentSlideState(StateKind kind) const;
    void StartSlide(StateKind kind, JellyBlock& block);
    void FinishSlide(StateKind kind);
    // The blocks of a line's span, by cell; empty when the line has no block.
    struct LineSpan {
        int from = 0;
        int to = -1;
        bool IsEmpty() const { return to < from; }
    };
    LineSpan RowSpan(int rowIndex) const;
    LineSpan ColumnSpan(int columnIndex) const;
    // Every block of the span moves one cell towards the line's first cell (left, up) or its last
    // (right, down); the block at the leading end wraps to the other end.
    enum class ShiftDirection { TowardsFirst, TowardsLast };
    void RotateRow(int rowIndex, ShiftDirection direction);
    void RotateColumn(int columnIndex, ShiftDirection direction);
    void MarkDirty(JellyBlock* block);

    // Names are static text, so recording them never allocates.
    std::string_view stateName;
    std::unique_ptr<TemplatePool<JellyView>> jellyViewPool;
    std::unique_ptr<TemplatePool<JellyBlock>> jelliesBlockPool;
    bool isStateLocked = false;
    IExitableState* currentState = nullptr;
    std::optional<StateKind> currentStateKind;
    // Indexed by StateKind; all null until the states are registered.
    std::array<std::unique_ptr<IExitableState>, kStateKindCount> states;
    BlocksMatrix jellyBlocksMatrix;
    std::vector<int32_t> lockedColumnIndexes;
    std::vector<int32_t> lockedRowIndexes;
    std::unique_ptr<IColorMaterialProvider> colorMaterialProvider;
    std::shared_ptr<IColorMatrixProvider> colorMatrixProvider;
    std::unique_ptr<IGameStaticDataService> gameStaticDataService;
    // Kept with their capacity between turns; only the flag says whether a cache exists.
    MergeBatches cachedMergeBatches;
    bool hasCachedMergeBatches = false;
    mutable MergeBatches _uncombinedBatches;
    mutable MergeBatches _combineScratch;
    int blocksColumnsCount = 0;
    int blocksRowsCount = 0;
    float jellyBlockViewWidth = 0.0f;
    float distBetweenJellyBlockPivots = 0.0f;
};

} // namespace wg
