#pragma once
// Records what the trace reports: the board's events, the outcome events and the rockets' events,
// in the order raised, and reads the board as whole-field rows of colours and jelly ids.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

#include "game/board/JellyColorType.h"
#include "game/board/MatrixIndex.h"
#include "game/presentation/BoosterEventObserver.h"

namespace wg {
class JellyBlocksController;
class JellyView;
} // namespace wg

namespace wg::sim {

class TraceRecorder final : public BoosterEventObserver {
public:
    explicit TraceRecorder(JellyBlocksController& board);
    ~TraceRecorder() override;
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    Json TakeEvents();
    void SetRecordEvents(bool record) { _recordEvents = record; }

    // Whole-field rows: colour names (null for a hole, "nan" for an uncovered cell of a block).
    Json Board() const;
    // The same shape, a jelly id per covered cell.
    Json Jellies() const;
    // The cells of every jelly whose rocket is armed.
    Json Rockets() const;
    // Whole-field [row, col] cells whose jelly this is (for one released to merge, the cells it
    // held just before), in fill order.
    Json CellsOf(const JellyView& jelly) const;

    void OnReadyForSlide();
    void OnJellyBlocksMatrixSlided();
    void OnJelliesReachMergePoint(JellyColorType color, int count);
    void OnJelliesMerged(JellyColorType color, int count);
    void OnGameSucceed();
    void OnGameLosed();
    void OnBoosterReadyForUse(const JellyView& carrier) override;
    void OnBoosterUsed(const JellyView& carrier, const JellyView& target, float duration) override;
    void OnBoosterExpired(const JellyView& carrier) override;

private:
    int BlockWidth() const;
    JellyBlocksController* _board;
    Json _events = Json::MakeArray();
    bool _recordEvents = true;
};

} // namespace wg::sim
