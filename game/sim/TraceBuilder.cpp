#include "game/sim/TraceBuilder.h"

#include "game/sim/GameSession.h"

namespace wg::sim {

const nlohmann::json& TraceBuilder::Initial() {
    _trace["config"] = _session->Config();
    nlohmann::json initial = _session->State();
    initial["events"] = _session->TakeEvents();
    _trace["initial"] = std::move(initial);
    return _trace["initial"];
}

const nlohmann::json& TraceBuilder::Step(const Move& move) {
    nlohmann::json step = _session->State();
    step["move"] = move.token;
    step["events"] = _session->TakeEvents();
    _steps.push_back(std::move(step));
    return _steps.back();
}

nlohmann::json TraceBuilder::Finish() {
    nlohmann::json trace = _trace;
    trace["steps"] = _steps;
    trace["outcome"] = OutcomeName(_session->CurrentOutcome());
    trace["coins"] = _session->Coins();
    trace["prefs"] = _session->Prefs();
    return trace;
}

} // namespace wg::sim
