#pragma once
// Assembles the trace document (tests/scenario/trace.schema.json) of one played session, the
// same for the simulator and the game window's --trace.
#include <nlohmann/json.hpp>

#include "game/sim/SimOptions.h"

namespace wg::sim {

class GameSession;

class TraceBuilder {
public:
    explicit TraceBuilder(GameSession& session) : _session(&session) {}

    // The run conditions and the board after the start; call when the start has settled.
    const nlohmann::json& Initial();
    // The state after a move has settled, with its events.
    const nlohmann::json& Step(const Move& move);
    // The whole document, with the outcome and what a restart sees.
    nlohmann::json Finish();

private:
    GameSession* _session;
    nlohmann::json _trace;
    nlohmann::json _steps = nlohmann::json::array();
};

} // namespace wg::sim
