#pragma once
// Assembles the trace document (tests/scenario/trace.schema.json) of one played session, the
// same for the simulator and the game window's --trace.
#include <string>

#include "engine/core/Json.h"

#include "game/sim/SimOptions.h"

namespace wg::sim {

class GameSession;

// The trace as its file holds it: one member a line, keys sorted, a newline at the end.
std::string TraceText(const Json& trace);

class TraceBuilder {
public:
    explicit TraceBuilder(GameSession& session) : _session(&session) {}

    // The run conditions and the board after the start; call when the start has settled.
    const Json& Initial();
    // The state after a move has settled, with its events.
    const Json& Step(const Move& move);
    // The whole document, with the outcome and what a restart sees.
    Json Finish();

private:
    GameSession* _session;
    Json _trace;
    Json _steps = Json::MakeArray();
};

} // namespace wg::sim
