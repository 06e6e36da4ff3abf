/*
 * Collects snapshots of a GameSession into one JSON document: Initial first, Step after each
 * settled move, Finish at the end. Each snapshot takes the session's events, so calling late or
 * out of order files events under the wrong step.
 */
#include "game/sim/TraceBuilder.h"

#include "game/sim/GameSession.h"

namespace wg::sim {

std::string TraceText(const Json& trace) { return WriteJson(trace, {.indent = 1, .sortKeys = true}) + "\n"; }

const Json& TraceBuilder::Initial() {
    _trace["config"] = _session->Config();
    Json initial = _session->State();
    initial["events"] = _session->TakeEvents();
    _trace["initial"] = std::move(initial);
    return _trace["initial"];
}

const Json& TraceBuilder::Step(const Move& move) {
    Json step = _session->State();
    step["move"] = move.token;
    step["events"] = _session->TakeEvents();
    return _steps.Push(std::move(step));
}

Json TraceBuilder::Finish() {
    // A copy, so the builder keeps what it has gathered.
    Json trace = _trace;
    trace["steps"] = _steps;
    trace["outcome"] = OutcomeName(_session->CurrentOutcome());
    trace["coins"] = _session->Coins();
    trace["prefs"] = _session->Prefs();
    return trace;
}

} // namespace wg::sim
