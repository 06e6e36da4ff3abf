/*
 * Turns what happens on a jelly board into JSON for the trace, in two ways. Callbacks from the
 * board, the win and lose events and the boosters append event objects, in order of arrival, to
 * one array that TakeEvents hands over and empties. Board, Jellies and Rockets instead read the
 * board afresh at each call. Both sides give positions in whole-field cells, block index times
 * block width plus the cell inside the block, so blocks are taken to be square and of one size.
 * The board must outlive the recorder, whose destructor still reaches into it.
 */
#include "game/sim/TraceRecorder.h"

#include <map>

#include "game/board/JellyBlocksController.h"
#include "game/flow/GameEvents.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyBlockView.h"
#include "game/presentation/JellyBoosterRocket.h"
#include "game/presentation/JellyView.h"

namespace wg::sim {
namespace {
// An event that carries its name only; one copy of the object building for all of them.
void PushNamed(Json& events, const char* name) { events.Push(Json::MakeObject({{"name", name}})); }
} // namespace

// Each subscription holds this raw pointer, so every one made here needs its match in the
// destructor.
TraceRecorder::TraceRecorder(JellyBlocksController& board) : _board(&board) {
    board.onReadyForSlide.Subscribe<&TraceRecorder::OnReadyForSlide>(this);
    board.onJellyBlocksMatrixSlided.Subscribe<&TraceRecorder::OnJellyBlocksMatrixSlided>(this);
    board.onJelliesReachMergePoint.Subscribe<&TraceRecorder::OnJelliesReachMergePoint>(this);
    board.onJelliesMerged.Subscribe<&TraceRecorder::OnJelliesMerged>(this);
    GameEvents::GameSucceed.Subscribe<&TraceRecorder::OnGameSucceed>(this);
    GameEvents::GameLosed.Subscribe<&TraceRecorder::OnGameLosed>(this);
    BoosterEventObserver::Set(this);
}

TraceRecorder::~TraceRecorder() {
    BoosterEventObserver::Set(nullptr);
    // These two events do not belong to the board and go on without it; a subscription left behind
    // would call a destroyed recorder.
    GameEvents::GameSucceed.Unsubscribe<&TraceRecorder::OnGameSucceed>(this);
    GameEvents::GameLosed.Unsubscribe<&TraceRecorder::OnGameLosed>(this);
    // The recorder goes before the world that owns the board.
    _board->onReadyForSlide.Unsubscribe<&TraceRecorder::OnReadyForSlide>(this);
    _board->onJellyBlocksMatrixSlided.Unsubscribe<&TraceRecorder::OnJellyBlocksMatrixSlided>(this);
    _board->onJelliesReachMergePoint.Unsubscribe<&TraceRecorder::OnJelliesReachMergePoint>(this);
    _board->onJelliesMerged.Unsubscribe<&TraceRecorder::OnJelliesMerged>(this);
}

Json TraceRecorder::TakeEvents() {
    Json out = std::move(_events);
    // A moved-from Json has no promised content, so it is made an empty array again for the next
    // Push.
    _events = Json::MakeArray();
    return out;
}

void TraceRecorder::OnReadyForSlide() {
    if (_recordEvents) PushNamed(_events, "onReadyForSlide");
}
void TraceRecorder::OnJellyBlocksMatrixSlided() {
    if (_recordEvents) PushNamed(_events, "onJellyBlocksMatrixSlided");
}
void TraceRecorder::OnJelliesReachMergePoint(JellyColorType color, int count) {
    // Tested before the object is built, so a run with recording off does no JSON work per event.
    if (!_recordEvents) return;
    _events.Push(Json::MakeObject({{"name", "onJelliesReachMergePoint"}, {"color", EnumName(color)}, {"count", count}}));
}
void TraceRecorder::OnJelliesMerged(JellyColorType color, int count) {
    if (!_recordEvents) return;
    _events.Push(Json::MakeObject({{"name", "onJelliesMerged"}, {"color", EnumName(color)}, {"count", count}}));
}
void TraceRecorder::OnGameSucceed() {
    if (_recordEvents) PushNamed(_events, "GameSucceed");
}
void TraceRecorder::OnGameLosed() {
    if (_recordEvents) PushNamed(_events, "GameLosed");
}

void TraceRecorder::OnBoosterReadyForUse(const JellyView& carrier) {
    if (!_recordEvents) return;
    _events.Push(Json::MakeObject({{"name", "boosterReadyForUse"}, {"jelly", CellsOf(carrier)}, {"portal", carrier.IsPortalCopy()}}));
}
void TraceRecorder::OnBoosterUsed(const JellyView& carrier, const JellyView& target, float duration) {
    if (!_recordEvents) return;
    // Cells are worked out at the moment of the event, so later moves or merges do not change the
    // entry. Either list is empty if that jelly's block is not in the matrix.
    _events.Push(Json::MakeObject({{"name", "boosterUsed"},
                       {"jelly", CellsOf(carrier)},
                       {"portal", carrier.IsPortalCopy()},
                       {"target", CellsOf(target)},
                       {"duration", duration}}));
}
void TraceRecorder::OnBoosterExpired(const JellyView& carrier) {
    if (!_recordEvents) return;
    _events.Push(Json::MakeObject({{"name", "boosterExpired"}, {"jelly", CellsOf(carrier)}, {"portal", carrier.IsPortalCopy()}}));
}

// The row count of the first block visited; the walk goes on, but later blocks are ignored. 0
// means the board has no blocks.
int TraceRecorder::BlockWidth() const {
    int width = 0;
    _board->PerformActionOnEachJellyBlockInMatrix([&](JellyBlock& block) {
        if (width == 0) width = block.RowsCount();
    });
    return width;
}

// Whole-field [row, column] pairs. With blocks 2 wide, cell (0, 1) of the block at row 1, column 2
// gives [1*2+0, 2*2+1] = [2, 5]. Empty when the jelly has no host block or the block is not in the
// matrix.
Json TraceRecorder::CellsOf(const JellyView& jelly) const {
    Json cells = Json::MakeArray();
    JellyBlockView* view = jelly.HostJellyBlock();
    JellyBlock* block = view ? view->OwnerBlock() : nullptr;
    const std::optional<MatrixIndex> at = block ? _board->TryFindMatrixIndexOfJellyBlock(*block) : std::nullopt;
    if (!at) return cells;
    const int bw = BlockWidth();
    const auto add = [&](int row, int column) { cells.Push(Json::MakeArray({at->rowIndex * bw + row, at->columnIndex * bw + column})); };
    // Its own cells only: its rectangle may reach over another jelly's cell or an empty one.
    if (jelly.IsMerging()) {
        for (const MatrixIndex cell : jelly.ReleasedCells()) add(cell.rowIndex, cell.columnIndex);
        return cells;
    }
    // A found index implies a block, and a block implies a view, so view cannot be null here.
    const auto& matrix = view->Cells();
    for (std::size_t r = 0; r < matrix.size(); ++r)
        for (std::size_t c = 0; c < matrix[r].size(); ++c)
            if (matrix[r][c] == &jelly) add(static_cast<int>(r), static_cast<int>(c));
    return cells;
}

namespace {
// Visits every whole-field cell: (row, col, block or null, jelly or null).
template <class F>
void ForEachCell(const JellyBlocksController& board, int bw, F&& fn) {
    // Goes along a full field row, across all block columns, before the next one, so callers can
    // append to a row and get its cells from left to right.
    const auto& matrix = board.JellyBlocksMatrix();
    for (size_t br = 0; br < matrix.size(); ++br)
        for (int i = 0; i < bw; ++i)
            for (size_t bc = 0; bc < matrix[br].size(); ++bc)
                for (int j = 0; j < bw; ++j) {
                    JellyBlock* block = matrix[br][bc];
                    JellyView* jelly = block ? block->FindJellyViewAt(MatrixIndex{j, i}) : nullptr;
                    fn(static_cast<int>(br) * bw + i, static_cast<int>(bc) * bw + j, block, jelly);
                }
}

Json Rows(const JellyBlocksController& board, int bw) {
    Json rows = Json::MakeArray();
    // A width of 0 gives no rows, so callers return an empty array for a board without blocks.
    for (size_t r = 0; r < board.JellyBlocksMatrix().size() * static_cast<size_t>(bw); ++r) rows.Push(Json::MakeArray());
    return rows;
}
} // namespace

Json TraceRecorder::Board() const {
    const int bw = BlockWidth();
    Json rows = Rows(*_board, bw);
    if (bw == 0) return rows;
    ForEachCell(*_board, bw, [&](int r, int, JellyBlock* block, JellyView* jelly) {
        // Keeps two kinds of gap apart: null where there is no block, the name of nan where a
        // block has no jelly in that cell.
        rows[static_cast<size_t>(r)].Push(!block ? Json(nullptr) : Json(EnumName(jelly ? jelly->ColorType() : JellyColorType::nan)));
    });
    return rows;
}

Json TraceRecorder::Jellies() const {
    const int bw = BlockWidth();
    Json rows = Rows(*_board, bw);
    if (bw == 0) return rows;
    // Numbers last for this call only; the same jelly may get another in the next snapshot.
    std::map<const JellyView*, int> ids;
    ForEachCell(*_board, bw, [&](int r, int, JellyBlock*, JellyView* jelly) {
        if (!jelly) {
            rows[static_cast<size_t>(r)].Push(nullptr);
            return;
        }
        // The size is read before the insertion, so numbers run 1, 2, 3 in order of first sight,
        // and a jelly met again keeps its own: cells A A B give 1 1 2.
        auto [it, added] = ids.try_emplace(jelly, static_cast<int>(ids.size()) + 1);
        rows[static_cast<size_t>(r)].Push(it->second);
    });
    return rows;
}

Json TraceRecorder::Rockets() const {
    Json out = Json::MakeArray();
    _board->PerformActionOnEachJellyBlockInMatrix([&](JellyBlock& block) {
        for (int k = 0; k < block.GetJelliesCount(); ++k) {
            JellyView* jelly = block.FindJellyViewAt(k);
            const auto* rocket = jelly ? jelly->FindBooster<JellyBoosterRocket>() : nullptr;
            if (rocket && rocket->IsReadyForUse()) out.Push(CellsOf(*jelly));
        }
    });
    return out;
}

} // namespace wg::sim
