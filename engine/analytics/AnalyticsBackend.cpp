/*
 * Routes level reports to the current analytics back end and drops them until that back end is
 * ready. A concrete back end calls ReportReady once it can take reports, which sets _ready and
 * fires the waiting listeners; from then on the Notify calls reach its Send. The current back end
 * lives in a process-wide State beside an owned fallback, so Backend has an object to return even
 * when none was set, and a current back end being destroyed hands its place to that fallback.
 */
#include "engine/analytics/AnalyticsBackend.h"

#include <memory>
#include <utility>

#include "engine/core/StaticState.h"

namespace wg {

std::string_view EnumName(AnalyticsLevelType type) {
    switch (type) {
    case AnalyticsLevelType::Regular: return "regular";
    case AnalyticsLevelType::Tutorial: return "tutorial";
    case AnalyticsLevelType::Bonus: return "bonus";
    }
    // Reached only by a value outside the enumerators, such as a bad cast; the caller still gets a
    // valid name.
    return "regular";
}

std::string_view EnumName(AnalyticsLevelEvent event) {
    switch (event) {
    case AnalyticsLevelEvent::Started: return "level_started";
    case AnalyticsLevelEvent::Completed: return "level_completed";
    case AnalyticsLevelEvent::Failed: return "level_failed";
    }
    return "level_started";
}

int AnalyticsBackend::AddReadyListener(ReadyListener listener) {
    const int id = _nextListenerId++;
    if (!listener) return id;
    // A late listener runs here and is not stored, so its id matches nothing in a later removal.
    if (_ready) {
        listener();
        return id;
    }
    _listeners.push_back({id, std::move(listener)});
    return id;
}

void AnalyticsBackend::RemoveReadyListener(int id) {
    // Ids only count up, so a stale or unknown id removes nothing and can't hit another owner's
    // listener.
    std::erase_if(_listeners, [id](const Listener& l) { return l.id == id; });
}

void AnalyticsBackend::ReportReady() {
    if (_ready) return;
    // Set before the callbacks run: a level reported by a listener is then not dropped, and a
    // listener added from a callback is called at once.
    _ready = true;
    // A listener may add or remove listeners: call from a copy taken now.
    std::vector<Listener> listeners = std::move(_listeners);
    _listeners.clear();
    for (const Listener& l : listeners) l.callback();
}

void AnalyticsBackend::NotifyLevelStarted(AnalyticsLevelType type, int32_t level, Completion onComplete,
                                          std::string_view customText) {
    Notify(AnalyticsLevelEvent::Started, type, level, onComplete, customText);
}

void AnalyticsBackend::NotifyLevelCompleted(AnalyticsLevelType type, int32_t level, Completion onComplete,
                                            std::string_view customText) {
    Notify(AnalyticsLevelEvent::Completed, type, level, onComplete, customText);
}

void AnalyticsBackend::NotifyLevelFailed(AnalyticsLevelType type, int32_t level, Completion onComplete,
                                         std::string_view customText) {
    Notify(AnalyticsLevelEvent::Failed, type, level, onComplete, customText);
}

void AnalyticsBackend::Notify(AnalyticsLevelEvent event, AnalyticsLevelType type, int32_t level,
                              Completion onComplete, std::string_view customText) {
    // onComplete is skipped along with the report, so a caller must not wait for it.
    if (!_ready) return;
    Send({event, type, level, std::string(customText)});
    if (onComplete) onComplete();
}

namespace {

// Stands in until a program sets a real back end: it never becomes ready, so nothing is sent.
class NullAnalyticsBackend final : public AnalyticsBackend {
public:
    void Initialize() override {}

protected:
    void Send(const AnalyticsLevelReport&) override {}
};

struct State {
    std::unique_ptr<NullAnalyticsBackend> fallback = std::make_unique<NullAnalyticsBackend>();
    // Initialised from fallback, so it has to stay declared after it.
    AnalyticsBackend* current = fallback.get();
};

State& Get() {
    static State* state = [] {
        static State s;
        StaticState::RegisterReset("Analytics", [] {
            // A fresh fallback: no listener of an earlier run may survive.
            Get().fallback = std::make_unique<NullAnalyticsBackend>();
            // Needed when a set back end is current: replacing the fallback leaves current
            // untouched then.
            Get().current = Get().fallback.get();
        });
        return &s;
    }();
    return *state;
}

} // namespace

AnalyticsBackend::~AnalyticsBackend() {
    State& s = Get();
    if (s.current == this) s.current = s.fallback.get();
}

void Analytics::SetBackend(AnalyticsBackend* backend) {
    State& s = Get();
    s.current = backend ? backend : s.fallback.get();
}

AnalyticsBackend& Analytics::Backend() { return *Get().current; }

} // namespace wg
