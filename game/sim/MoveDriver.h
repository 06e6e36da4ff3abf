#pragma once
// Plays the start tap and a list of moves through the scripted pointer, one frame at a time, so
// the headless session and a program with a real frame loop press, drag and release on exactly
// the same frames:
//
//   Kick           one frame without input (the scene's first frame; behind a loading screen,
//                  frames until it is gone)
//   StartPress     the tap that starts the attempt: press ...
//   StartRelease   ... release, then the attempt must have started
//   Settle         frames until the board is ready for a slide or the level ended
//   NextMove       the move's press on the line's first block (none once the level ended)
//   Drag           one pointer step per frame, then the release
//   Done / Failed
//
// Use: while (driver.BeforeFrame()) { step one frame of dt; driver.AfterFrame(dt); }
// A program that runs on after the script simply steps frames without calling the driver.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/InplaceFunction.h"
#include "game/sim/SimOptions.h"

namespace wg::sim {

class GameSession;

enum class ScriptStart { TapToStart, AlreadyStarted };

class MoveDriver {
public:
    struct Hooks {
        // The board is ready after the start tap (the trace's "initial").
        InplaceFunction<void()> onStarted;
        // A move was played and the board settled after it.
        InplaceFunction<void(const Move&)> onMovePlayed;
    };

    MoveDriver(GameSession& session, std::vector<Move> moves, ScriptStart start, Hooks hooks = {});

    // Plays `move` next on a board already started, keeping every list's storage: a session that
    // plays move after move through one driver allocates nothing for it once warm.
    void Rearm(const Move& move);

    // Posts this frame's scripted input. True when a frame must now be stepped; false once the
    // script is done or failed.
    bool BeforeFrame();
    // After the frame stepped on BeforeFrame's word, with its frame time.
    void AfterFrame(float dt);

    bool Done() const { return _state == State::Done; }
    bool Failed() const { return _state == State::Failed; }
    // One line, when failed.
    const std::string& Error() const { return _error; }
    // Moves played so far (the level may end before the list does).
    size_t MovesPlayed() const { return _played; }
    // Game time from the release of the last move played to the board being ready (or the level
    // ending), the release frame included.
    double LastReleaseToReadySeconds() const { return _lastReleaseToReady; }

    // Where a move presses (the line's first block) and where its drag ends, in screen pixels,
    // for the board as it is now. False with one line when the move cannot be made.
    static bool PressAndTarget(GameSession& session, const Move& move, glm::vec2& press, glm::vec2& target,
                               std::string& error);

private:
    enum class State { Kick, StartPress, StartRelease, StartCheck, Settle, NextMove, Drag, Done, Failed };

    bool Fail(std::string error);
    void BeginSettle(std::string what);
    // The press and the drag path of the next move; false (failed) when it cannot be made.
    bool PrepareMove(const Move& move);

    GameSession* _session;
    std::vector<Move> _moves;
    Hooks _hooks;
    State _state;
    size_t _next = 0;
    size_t _played = 0;
    bool _settlingStart = false;
    std::string _settleWhat;
    double _waited = 0.0;
    double _lastReleaseToReady = 0.0;
    int64_t _settleFrames = 0;
    bool _settleFrame = false;
    std::vector<glm::vec2> _path;
    std::vector<glm::vec2> _dragPoints;
    size_t _pathIndex = 0;
    std::string _error;
};

} // namespace wg::sim
