/*
 * Turns a level into a grid of pooled blocks and moves the board between its turn states. Awake
 * makes the pools, services and states; Build lays out the grid with them and ends by entering the
 * start-of-level merge check, after which the board advances through ChangeState. Drag input comes
 * in through StartSlide, the Apply methods and FinishSlide, which act only in the matching state.
 * Clear and DisableActions cancel pending work before they touch the grid or the lock, so no
 * leftover callback acts on a board that has been emptied or stopped.
 */
#include "game/board/JellyBlocksController.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"
#include "game/board/IGoalCounterLookup.h"
#include "game/board/SimpleColorMatrixProvider.h"
#include "game/board/states/StateActivateBoosters.h"
#include "game/board/states/StateExtendBlocks.h"
#include "game/board/states/StateIdle.h"
#include "game/board/states/StateMergeBlocks.h"
#include "game/board/states/StateMergeBlocksCheckOnStart.h"
#include "game/board/states/StateReadyForSlide.h"
#include "game/board/states/StateSlideBlocksHorizontally.h"
#include "game/board/states/StateSlideBlocksVertically.h"
#include "game/flow/Level.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/GameSettings.h"
#include "game/presentation/GameStaticDataService.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyBoosterRocketView.h"
#include "game/presentation/JellyView.h"
#include "game/presentation/SimpleColorMaterialProvider.h"

namespace wg {

// The position in this list is the index Construct takes the object from: the lookup is entry 0 in
// both. A new dependency has to be added to both methods in the same order.
std::vector<InjectionType> JellyBlocksController::GetConstructorTypes() const {
    return {InjectionType::Implementing<IGoalCounterLookup>("IGoalCounterLookup")};
}

void JellyBlocksController::Construct(std::span<Behaviour* const> injectableObjects) {
    // No screen leaves the board as it was: jellies then vanish at their merge point.
    if (IGoalCounterLookup* lookup = InjectionType::Take<IGoalCounterLookup>(injectableObjects, 0)) gameScreen = lookup;
}


// Constructors and destructor are defined here because the header only forward-declares the types
// its unique_ptr members own. Destroying those members needs the complete types, which the
// includes above supply.
JellyBlocksController::JellyBlocksController() = default;

JellyBlocksController::JellyBlocksController(const JellyBlocksController& other)
    : BaseInjectable(other), gameScreen(other.gameScreen), goalsController(other.goalsController),
      jellyViewTemplate(other.jellyViewTemplate), jellyBlockTemplate(other.jellyBlockTemplate) {}

JellyBlocksController::~JellyBlocksController() = default;

// Without GameSettings the material provider stays null. Awake still finishes, but Build then
// refuses to lay out a board.
void JellyBlocksController::Awake() {
    Base::Awake();
    CreatePools();
    if (const GameSettings* settings = SettingsAssetManager::GetSettingsAsset<GameSettings>())
        colorMaterialProvider = std::make_unique<SimpleColorMaterialProvider>(settings->colorSettings.colorMaterials);
    else
        Log::Error("JellyBlocksController: no GameSettings, so jellies get no colour materials");
    gameStaticDataService = std::make_unique<wg::GameStaticDataService>();
    RegisterStates();
}

// Runs from Awake and again from each Build. A pool that exists is kept together with its
// elements, and a template assigned only after Awake still gets its pool at the next Build.
void JellyBlocksController::CreatePools() {
    if (!jellyViewPool && jellyViewTemplate) jellyViewPool = std::make_unique<TemplatePool<JellyView>>(*jellyViewTemplate);
    if (!jelliesBlockPool && jellyBlockTemplate)
        jelliesBlockPool = std::make_unique<TemplatePool<JellyBlock>>(*jellyBlockTemplate);
}

void JellyBlocksController::RegisterStates() {
    if (!states.empty()) return;
    RegisterState(StateKind::Idle, std::make_unique<StateIdle>());
    RegisterState(StateKind::ReadyForSlide, std::make_unique<StateReadyForSlide>(*this));
    RegisterState(StateKind::SlideBlocksHorizontally, std::make_unique<StateSlideBlocksHorizontally>(*this));
    RegisterState(StateKind::SlideBlocksVertically, std::make_unique<StateSlideBlocksVertically>(*this));
    RegisterState(StateKind::MergeBlocks, std::make_unique<StateMergeBlocks>(*this));
    RegisterState(StateKind::ActivateBoosters, std::make_unique<StateActivateBoosters>(*this));
    RegisterState(StateKind::ExtendBlocks, std::make_unique<StateExtendBlocks>(*this));
    RegisterState(StateKind::MergeBlocksCheckOnStart, std::make_unique<StateMergeBlocksCheckOnStart>(*this));
}

void JellyBlocksController::RegisterState(StateKind kind, std::unique_ptr<IExitableState> state) {
    states[kind] = std::move(state);
}

IColorMaterialProvider* JellyBlocksController::ColorMaterialProvider() const { return colorMaterialProvider.get(); }

float JellyBlocksController::DistanceBetweenJellyBlocks() const {
    // Reads as 0 until Awake has made the service.
    return gameStaticDataService ? gameStaticDataService->DistanceBetweenJellyBlocks() : 0.0f;
}

bool JellyBlocksController::IsRowLocked(int rowIndex) const {
    return std::find(lockedRowIndexes.begin(), lockedRowIndexes.end(), rowIndex) != lockedRowIndexes.end();
}

bool JellyBlocksController::IsColumnLocked(int columnIndex) const {
    return std::find(lockedColumnIndexes.begin(), lockedColumnIndexes.end(), columnIndex) != lockedColumnIndexes.end();
}

// ----------------------------------------------------------------------------- level

void JellyBlocksController::Build(const Level& level) {
    // Blocks left from an earlier level would stay out of their pool and on screen.
    if (std::any_of(jellyBlocksMatrix.begin(), jellyBlocksMatrix.end(),
                    [](const auto& row) { return std::any_of(row.begin(), row.end(), [](JellyBlock* b) { return b; }); }))
        Clear();

    // The lock has to go first: ChangeState drops every request while it is set, so after
    // DisableActions neither the Idle change here nor the merge check at the end would happen.
    isStateLocked = false;
    ChangeState(StateKind::Idle);
    CreatePools();
    ClearCachedJellyViewMergeBatches();
    colorMatrixProvider = std::make_shared<SimpleColorMatrixProvider>(level.randomColorMatricesInEmptyBlock,
                                                                      goalsController, level.difficulty);

    const int blockWidth = level.blockWidth;
    // A negative size becomes 0 and gives an empty board. Otherwise a negative count would turn
    // into a huge one in the size_t casts of FillBoard.
    const glm::ivec2 gridSize = glm::max(level.mainField.colorMatrix.GridSize(), glm::ivec2(0));
    // Checked before the divisions below, where a width of 0 would divide by zero.
    if (blockWidth < 1) {
        Log::Error(TextFormat::Concat("JellyBlocksController: level blockWidth ", TextFormat::ToText(blockWidth),
                                      " is below 1; no board is built"));
        // Counts and grid are emptied together so they keep agreeing. The board stays in Idle,
        // where StartSlide refuses every slide.
        blocksColumnsCount = blocksRowsCount = 0;
        jellyBlocksMatrix.clear();
        return;
    }
    if (!jellyViewPool || !jelliesBlockPool || !colorMaterialProvider || !gameStaticDataService) {
        Log::Error("JellyBlocksController: Build without its jelly and block templates or services; no board is built");
        blocksColumnsCount = blocksRowsCount = 0;
        jellyBlocksMatrix.clear();
        return;
    }
    // Whole blocks only: a field 9 cells wide with blockWidth 2 gives 4 columns, and the ninth
    // cell column is never read.
    blocksColumnsCount = gridSize.x / blockWidth;
    blocksRowsCount = gridSize.y / blockWidth;

    const float jellyViewWidth = gameStaticDataService->JellyViewWidth();
    // With jellies 0.5 wide, blockWidth 2 and a gap of 0.1, a block is 1.0 wide and neighbouring
    // centres lie 1.1 apart. FillBoard places blocks by these values, so they are set before it
    // runs.
    jellyBlockViewWidth = jellyViewWidth * static_cast<float>(blockWidth);
    distBetweenJellyBlockPivots = jellyBlockViewWidth + gameStaticDataService->DistanceBetweenJellyBlocks();

    lockedColumnIndexes = level.lockedColumnIndexes;
    lockedRowIndexes = level.lockedRowIndexes;

    // Comes before the spare count below, which is worked out from the jellies now in use: 64 of
    // them ask for 64 / 4 + 4 = 20 spares.
    FillBoard(level, blockWidth);
    // Spare jellies made with the board: a slide's portal copies and a turn's refill take them
    // instead of instantiating in the middle of a turn (the shipped solutions need up to 5).
    jellyViewPool->KeepSpare(jellyViewPool->OutOfPoolCount() / 4 + 4);
    ReserveMergeBatches(blockWidth);
    // Rockets take their models and bursts from spares made now rather than in the middle of a turn.
    if (jellyViewTemplate)
        if (const auto* rocketView = jellyViewTemplate->gameObject().GetComponent<JellyBoosterRocketView>())
            JellyBoosterRocketView::PrepareSpares(*rocketView);
    // Kept as the last step because entering this state can run on through further states inside
    // the same call, and these need the grid, the locks and the reserved lists in place.
    ChangeState(StateKind::MergeBlocksCheckOnStart);
}

void JellyBlocksController::ReserveMergeBatches(int blockWidth) {
    // A new batch takes two jellies that no batch holds yet.
    const auto cells = static_cast<std::size_t>(blocksColumnsCount) * static_cast<std::size_t>(blocksRowsCount) *
                       static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockWidth);
    // Every batch needs at least two jellies of its own, and a jelly covers at least one cell, so
    // half the cells is the upper limit. A board of 4 by 4 blocks with blockWidth 2 has 64 cells
    // and reserves 33.
    const std::size_t most = cells / 2 + 1;
    cachedMergeBatches.reserve(most);
    _uncombinedBatches.reserve(most);
    _combineScratch.reserve(most);
    if (auto* extend = dynamic_cast<StateExtendBlocks*>(states[StateKind::ExtendBlocks].get()))
        extend->mergeBatchesForNewJelliesSpawn.reserve(most);
    // A slide moves one row or one column, so the longer side of the board is enough for either: 7
    // on a board of 5 by 7.
    for (const StateKind kind : {StateKind::SlideBlocksHorizontally, StateKind::SlideBlocksVertically})
        if (auto* slide = dynamic_cast<StateSlideBlocks*>(states[kind].get()))
            slide->slideBlocks.reserve(static_cast<std::size_t>(std::max(blocksColumnsCount, blocksRowsCount)));
    for (const StateKind kind : {StateKind::MergeBlocks, StateKind::MergeBlocksCheckOnStart})
        if (auto* merge = dynamic_cast<StateMergeBlocks*>(states[kind].get())) merge->ReserveFor(cells);
}

// Cuts the field into squares of blockWidth cells, one per block. A single nan cell makes the
// whole square a hole, stored as null so that the columns after it keep their index.
void JellyBlocksController::FillBoard(const Level& level, int blockWidth) {
    const Array2DJellyColorType& field = level.mainField.colorMatrix;
    const auto bw = static_cast<std::size_t>(blockWidth);
    jellyBlocksMatrix.assign(static_cast<std::size_t>(blocksRowsCount), {});
    // One buffer serves all blocks. A hole ends its scan early and leaves older colours behind,
    // but no block is built from it, and a square without nan overwrites every entry.
    ColorMatrix colors(bw, std::vector<JellyColorType>(bw, JellyColorType::nan));
    for (int r = 0; r < blocksRowsCount; ++r) {
        auto& row = jellyBlocksMatrix[static_cast<std::size_t>(r)];
        row.reserve(static_cast<std::size_t>(blocksColumnsCount));
        for (int c = 0; c < blocksColumnsCount; ++c) {
            bool isHole = false;
            for (int i = 0; i < blockWidth && !isHole; ++i)
                for (int j = 0; j < blockWidth && !isHole; ++j) {
                    // The field is addressed column first, then row. With blockWidth 2, the block
                    // at column 2, row 1 reads columns 4 and 5 of rows 2 and 3; its cell i = 0, j
                    // = 1 comes from (5, 2).
                    const JellyColorType color = field.GetCell(c * blockWidth + j, r * blockWidth + i);
                    colors[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = color;
                    isHole = color == JellyColorType::nan;
                }
            JellyBlock* block = isHole ? nullptr : jelliesBlockPool->RetrieveElement();
            if (block) {
                // The cell is given as column, row, the reverse of how jellyBlocksMatrix is
                // indexed.
                const PositionProvider position{&transform(), CalculateLocalPositionForJellyBlock({c, r})};
                block->Build(colors, position, *jellyViewPool, *colorMaterialProvider, *gameStaticDataService);
            }
            row.push_back(block);
        }
    }
}

// Pending routines and sequences are stopped before anything is returned, since they may still be
// moving these blocks and jellies. The current state is also left while the grid still holds its
// blocks, in case its OnExit needs them.
void JellyBlocksController::Clear() {
    StopAllRoutines();
    KillSequences(tween::KillMode::Stop);
    isStateLocked = false;
    ChangeState(StateKind::Idle);
    ReturnAllBlocksToPool();
    // Takes back every jelly still in use, including one that no block on the grid holds.
    if (jellyViewPool) jellyViewPool->ReturnAllElements();
    // The jellies they name are back in the pool.
    ClearCachedJellyViewMergeBatches();
}

// The grid keeps its rows and columns, with every cell null, so the block counts still fit it.
void JellyBlocksController::ReturnAllBlocksToPool() {
    for (auto& row : jellyBlocksMatrix)
        for (JellyBlock*& block : row) {
            if (!block) continue;
            // The block is emptied before it goes back, so the pool does not receive one that
            // still carries its jellies.
            block->Clear();
            if (jelliesBlockPool) jelliesBlockPool->ReturnElement(*block);
            block = nullptr;
        }
}

// The order matters: the change to Idle has to come before the lock, or ChangeState would drop it
// and the board would stay frozen in the middle of its turn state. Blocks stay on the grid.
void JellyBlocksController::DisableActions() {
    KillSequences(tween::KillMode::Stop);
    StopAllRoutines();
    ChangeState(StateKind::Idle);
    isStateLocked = true;
}

// Only starts the animation on each block; the grid and the pools are left as they are.
void JellyBlocksController::HideAllJellies() {
    PerformActionOnEachJellyBlockInMatrix([](JellyBlock& block) { block.AnimateJelliesHide(); });
}

bool JellyBlocksController::IsReadyForSlide() const {
    return currentState != nullptr && currentStateKind == StateKind::ReadyForSlide;
}

void JellyBlocksController::PrintBlocksColorMatrix() {
    for (const auto& row : jellyBlocksMatrix)
        for (JellyBlock* block : row) {
            // Logged for holes too, so a hole shows as this line with no colours after it and
            // cells can be counted off in row order.
            Log::Info("Next Block");
            if (block) block->PrintColorMatrix();
        }
}

// ----------------------------------------------------------------------------- state machine

IExitableState* JellyBlocksController::FindState(StateKind kind) const {
    const auto it = states.find(kind);
    return it == states.end() ? nullptr : it->second.get();
}

// The old state is still the current one while its OnExit runs. Changing to the kind that is
// already current is not skipped: the same object gets OnExit and then OnEnter.
void JellyBlocksController::MakeCurrent(StateKind kind, IExitableState& next) {
    if (currentState) currentState->OnExit();
    currentState = &next;
    currentStateKind = kind;
    stateName = next.Name();
}

void JellyBlocksController::ChangeState(StateKind kind) {
    if (isStateLocked) return;
    IExitableState* next = FindState(kind);
    // Tested before the current state is left, so a refused change leaves the board where it was,
    // with no OnExit run.
    auto* enterable = dynamic_cast<IState*>(next);
    if (!enterable) {
        Log::Error(TextFormat::Concat("JellyBlocksController: state ", TextFormat::ToText(static_cast<int>(kind)),
                                      " is not registered or needs a block to enter"));
        return;
    }
    MakeCurrent(kind, *next);
    // Nothing may follow this call that relies on `kind` still being current, because OnEnter can
    // already have moved the board on to another state.
    enterable->OnEnter();
}

// Serves the states that need a block to start from, which here are the two slides. The block is
// handed straight to OnEnter and not stored by the board.
void JellyBlocksController::ChangeState(StateKind kind, JellyBlock& payload) {
    if (isStateLocked) return;
    IExitableState* next = FindState(kind);
    auto* enterable = dynamic_cast<IStatePayload<JellyBlock&>*>(next);
    if (!enterable) {
        Log::Error(TextFormat::Concat("JellyBlocksController: state ", TextFormat::ToText(static_cast<int>(kind)),
                                      " is not registered or is not entered with a block"));
        return;
    }
    MakeCurrent(kind, *next);
    enterable->OnEnter(payload);
}

// ----------------------------------------------------------------------------- slide entry points

JellyBlocksController::StateSlideBlocks* JellyBlocksController::CurrentSlideState(StateKind kind) const {
    if (!currentState || currentStateKind != kind) return nullptr;
    return dynamic_cast<StateSlideBlocks*>(currentState);
}

// Both slide directions start here. The readiness test comes first, so input during a merge or
// refill is dropped quietly, while a block missing from the grid is logged as an error.
void JellyBlocksController::StartSlide(StateKind kind, JellyBlock& block) {
    // A board that is merging, refilling or still snapping the last line takes no new slide.
    if (!IsReadyForSlide()) return;
    // The Try form is needed because the plain lookup answers (0, 0) for a missing block, which is
    // also a real cell.
    if (!TryFindMatrixIndexOfJellyBlock(block)) {
        Log::Error("JellyBlocksController: a slide was asked for a block that is not on the board");
        return;
    }
    ChangeState(kind, block);
}

// The slide state stays current until the glide has ended and the callback asks for merging, so
// IsReadyForSlide is false in the meantime. The callback goes through ChangeState and so has no
// effect on a locked board.
void JellyBlocksController::FinishSlide(StateKind kind) {
    if (StateSlideBlocks* state = CurrentSlideState(kind))
        state->AnimateSlideBlocksToPivots([this] { ChangeState(StateKind::MergeBlocks); });
}

void JellyBlocksController::StartSlideHorizontal(JellyBlock& block) { StartSlide(StateKind::SlideBlocksHorizontally, block); }
void JellyBlocksController::StartSlideVertical(JellyBlock& block) { StartSlide(StateKind::SlideBlocksVertically, block); }

void JellyBlocksController::ApplyHorizontalSlideDelta(float delta) {
    // Deltas are passed on as they come; the slide state decides how far the line moves.
    if (StateSlideBlocks* state = CurrentSlideState(StateKind::SlideBlocksHorizontally)) state->ApplySlideDelta(delta);
}

void JellyBlocksController::ApplyVerticalSlideDelta(float delta) {
    if (StateSlideBlocks* state = CurrentSlideState(StateKind::SlideBlocksVertically)) state->ApplySlideDelta(delta);
}

void JellyBlocksController::FinishSlideHorizontal() { FinishSlide(StateKind::SlideBlocksHorizontally); }
void JellyBlocksController::FinishSlideVertical() { FinishSlide(StateKind::SlideBlocksVertically); }

} // namespace wg
