/*
 * Turns a list of moves into pointer input through a state machine that BeforeFrame advances. A
 * case that returns true asks for a frame, while one that continues hands over to the next state
 * within the same call. Settling is timed across two calls, BeforeFrame marking the frame and
 * AfterFrame adding its time, so the caller must pair them. A move's press and drag path are
 * worked out only when its turn comes, from where the blocks stand by then. After a failure,
 * further calls return false until Rearm.
 */
#include "game/sim/MoveDriver.h"

#include "engine/core/TextFormat.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/board/JellyBlocksController.h"
#include "game/board/JellyBlocksSlideInputController.h"
#include "game/flow/GlobalGameManager.h"
#include "game/framework/Touchpad.h"
#include "game/presentation/JellyBlock.h"
#include "game/sim/GameSession.h"

namespace wg::sim {

using TextFormat::Concat;

MoveDriver::MoveDriver(GameSession& session, std::vector<Move> moves, ScriptStart start, Hooks hooks)
    : _session(&session), _moves(std::move(moves)), _hooks(std::move(hooks)),
      _state(start == ScriptStart::TapToStart ? State::Kick : State::NextMove) {
    // Room for a drag across a whole board, so that a drive of many moves does not grow its path
    // in the middle of a turn (benchmarks and tests count what a turn allocates).
    constexpr std::size_t kReservedPoints = 128;
    _dragPoints.reserve(kReservedPoints);
    _path.reserve(kReservedPoints + 1);
}

// The script resumes at NextMove, so neither the kick frame nor the tap is repeated, and clearing
// _settlingStart makes the coming settle count as a move. An earlier failure is wiped as well,
// while _lastReleaseToReady keeps its old value until the new move settles.
void MoveDriver::Rearm(const Move& move) {
    _moves.resize(1);
    _moves.front() = move;
    _state = State::NextMove;
    _next = 0;
    _played = 0;
    _settlingStart = false;
    _error.clear();
}

bool MoveDriver::Fail(std::string error) {
    _error = std::move(error);
    _state = State::Failed;
    return false;
}

void MoveDriver::BeginSettle(std::string what) {
    _settleWhat = std::move(what);
    _waited = 0.0;
    _settleFrames = 0;
    _state = State::Settle;
}

bool MoveDriver::BeforeFrame() {
    HeadlessInput& input = _session->ScriptedInput();
    for (;;) {
        switch (_state) {
        case State::Kick:
            // Behind a loading screen, frames run until it is gone and the board is there.
            if (!_session->Loaded()) {
                // AfterFrame counts only settle frames, so the wait for loading adds the
                // configured frame time per call instead: at 1/60 s and a limit of 120 s it gives
                // up after about 7200 frames.
                _waited += static_cast<double>(_session->Conditions().frameTime);
                if (_waited > static_cast<double>(_session->Conditions().settleLimitSeconds))
                    return Fail("the main scene did not load");
                return true;
            }
            _waited = 0.0;
            _state = State::StartPress;
            return true;
        case State::StartPress: {
            // The attempt starts with a tap on a fixed point below the board.
            const glm::vec2 tap{static_cast<float>(Screen::Width()) * 0.5f, 40.0f};
            if (!input.Press(0, tap)) return Fail("the starting tap could not be made");
            _state = State::StartRelease;
            return true;
        }
        case State::StartRelease:
            input.Release(0);
            // The check waits for the next call, because the game has to run a frame to see the
            // release.
            _state = State::StartCheck;
            return true;
        case State::StartCheck: {
            GlobalGameManager* manager = GlobalGameManager::GetInstance();
            // A level decided before the first tap has ended without a start; that is no failure.
            if (!manager || !manager->GetGameState() ||
                (!manager->GetGameState()->IsGameStarted && _session->CurrentOutcome() == Outcome::Playing))
                return Fail("the starting tap did not start the attempt");
            _settlingStart = true;
            const std::string& file = _session->LevelFileName();
            BeginSettle(Concat(file, file.empty() ? "" : ": ", "the start of the level"));
            continue;
        }
        case State::Settle: {
            JellyBlocksController* board = _session->Board();
            // Tested before the limits, so a board that gets ready on the last allowed frame still
            // passes. A level that has ended counts as settled too, without waiting for the board.
            if (_session->CurrentOutcome() != Outcome::Playing || (board && board->IsReadyForSlide())) {
                if (_settlingStart) {
                    _settlingStart = false;
                    if (_hooks.onStarted) _hooks.onStarted();
                } else {
                    // With 30 settle frames at 1/60 s, _waited is 0.5 s and the result about 0.517
                    // s.
                    ++_played;
                    // The settle counts the frames after the release; the release frame is one more.
                    _lastReleaseToReady = _waited + static_cast<double>(_session->Conditions().frameTime);
                    if (_hooks.onMovePlayed) _hooks.onMovePlayed(_moves[_next - 1]);
                }
                _state = State::NextMove;
                continue;
            }
            const float limit = _session->Conditions().settleLimitSeconds;
            if (_waited > static_cast<double>(limit))
                return Fail(Concat(_settleWhat, " did not settle within ", static_cast<int>(limit), " s of game time"));
            // The frame limit matters when frames are short: 120 s at 1/60 s is about 7200 frames,
            // far under 30000, but below 4 ms per frame the 30000 come first.
            if (_settleFrames >= _session->Conditions().settleLimitFrames)
                return Fail(Concat(_settleWhat, " did not settle within ", _session->Conditions().settleLimitFrames,
                                   " frames"));
            _settleFrame = true;
            return true;
        }
        case State::NextMove: {
            // An ended level leaves the remaining moves unplayed and still finishes as Done, not
            // Failed.
            if (_next >= _moves.size() || _session->CurrentOutcome() != Outcome::Playing) {
                _state = State::Done;
                return false;
            }
            const Move& move = _moves[_next++];
            if (!PrepareMove(move)) return false;
            if (!input.Press(0, _path.front()))
                return Fail(Concat("move ", move.token, ": the press could not be made"));
            // Point 0 was the press. A path of five points thus takes six frames: the press, four
            // steps and the release.
            _pathIndex = 1;
            _state = State::Drag;
            return true;
        }
        case State::Drag:
            if (_pathIndex < _path.size()) {
                input.MoveTo(0, _path[_pathIndex++]);
                return true;
            }
            input.Release(0);
            // The release frame itself is not marked as a settle frame, so the wait is counted
            // from the frame after it.
            BeginSettle(Concat("move ", _moves[_next - 1].token));
            return true;
        case State::Done:
        case State::Failed: return false;
        }
    }
}

void MoveDriver::AfterFrame(float dt) {
    if (!_settleFrame) return;
    _settleFrame = false;
    _waited += static_cast<double>(dt);
    ++_settleFrames;
}

bool MoveDriver::PressAndTarget(GameSession& session, const Move& move, glm::vec2& press, glm::vec2& target,
                                std::string& error) {
    auto fail = [&](std::string why) {
        error = Concat("move ", move.token, ": ", why);
        return false;
    };
    JellyBlocksController* board = session.Board();
    if (!board) return fail("there is no board");
    const bool row = move.axis == Move::Axis::Row;
    const int count = row ? board->BlocksRowsCount() : board->BlocksColumnsCount();
    if (move.index >= count) return fail(Concat("the board has ", count, row ? " block rows" : " block columns"));
    // Kept between moves for its capacity (everything here runs on the main thread).
    static std::vector<JellyBlock*> line;
    if (row)
        board->FindJellyBlocksInRow(move.index, line);
    else
        board->FindJellyBlocksInColumn(move.index, line);
    if (line.empty()) return fail("that line has no blocks");
    Camera* camera = Camera::Main();
    auto* slideInput = session.SlideInput();
    auto* pad = session.TouchArea();
    if (!camera || !slideInput || !pad) return fail("the scene has no camera, slide input or touch area");
    const glm::vec3 onScreen = camera->WorldToScreenPoint(line.front()->transform().Position());
    press = {onScreen.x, onScreen.y};
    // Written as a negated in-range test so that a NaN coordinate is refused as well.
    if (!(press.x >= 0.0f && press.y >= 0.0f && press.x < static_cast<float>(Screen::Width()) &&
          press.y < static_cast<float>(Screen::Height())))
        return fail("its first block lies outside the screen");
    // Pixels for k block pitches through the input chain: pixels x touch sensitivity x scroll
    // sensitivity = board units.
    const float sensitivity = slideInput->scrollSensitivity * (row ? pad->horizontalSensitivity : pad->verticalSensitivity);
    // Must come before the division below; zero, negative and NaN all fail this test.
    if (!(sensitivity > 0.0f)) return fail("the slide input has no sensitivity");
    // With 2 blocks, a pitch of 1.5 and a sensitivity of 0.5 x 0.02 = 0.01, the drag is 3 / 0.01 =
    // 300 pixels. A negative block count drags the opposite way along the same axis.
    const float pixels = static_cast<float>(move.blocks) * board->DistBetweenJellyBlockPivots() / sensitivity;
    target = press + (row ? glm::vec2(pixels, 0.0f) : glm::vec2(0.0f, pixels));
    return true;
}

bool MoveDriver::PrepareMove(const Move& move) {
    glm::vec2 press, target;
    std::string error;
    if (!PressAndTarget(*_session, move, press, target, error)) return Fail(std::move(error));
    // The drag's points after the press, into kept storage; the press goes in front.
    HeadlessInput::DragPath(press, target, _session->Conditions().dragStepPixels, _dragPoints);
    _path.clear();
    // The path therefore holds at least the press, which BeforeFrame reads with front(), even when
    // the drag adds no points.
    _path.push_back(press);
    _path.insert(_path.end(), _dragPoints.begin(), _dragPoints.end());
    return true;
}

} // namespace wg::sim
