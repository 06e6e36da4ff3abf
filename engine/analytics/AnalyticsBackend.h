#pragma once
// The publisher's analytics and game-lifecycle service, as the game sees it: a process-wide object
// that is started once, tells its ready listeners when it can take reports, and then takes level
// reports, fire and forget. The game must play the same whether a back end works or not.
//
// Back ends:
//   [x] FileAnalyticsBackend: JSON lines in <dataDir>/analytics.jsonl (desktop, simulator)
//   [x] RecordingAnalyticsBackend: in memory, for tests
//   [x] the default: takes everything and never becomes ready, so nothing is ever reported
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FunctionRef.h"
#include "engine/core/InplaceFunction.h"

namespace wg {

enum class AnalyticsLevelType { Regular, Tutorial, Bonus };
enum class AnalyticsLevelEvent { Started, Completed, Failed };

// "regular", "tutorial", "bonus"; "level_started", "level_completed", "level_failed".
std::string_view EnumName(AnalyticsLevelType type);
std::string_view EnumName(AnalyticsLevelEvent event);

struct AnalyticsLevelReport {
    AnalyticsLevelEvent event = AnalyticsLevelEvent::Started;
    AnalyticsLevelType type = AnalyticsLevelType::Regular;
    int32_t level = 0;
    std::string customText;
    friend bool operator==(const AnalyticsLevelReport&, const AnalyticsLevelReport&) = default;
};

class AnalyticsBackend {
public:
    using ReadyListener = InplaceFunction<void()>;
    // Called before the notification returns, never kept.
    using Completion = FunctionRef<void()>;

    // A back end that is current when it goes away stops being current.
    virtual ~AnalyticsBackend();

    // Called once, on the main thread, when the back end becomes ready; a listener added after
    // that is called at once. The id removes it (an owner that goes away first must do so).
    int AddReadyListener(ReadyListener listener);
    void RemoveReadyListener(int id);
    bool IsReady() const { return _ready; }

    // Starts the back end; it reports ready later. Asking again is harmless.
    virtual void Initialize() = 0;

    // Fire and forget; reports made before the back end is ready are dropped, never queued.
    // `onComplete`, when given, runs once the report was handed over.
    void NotifyLevelStarted(AnalyticsLevelType type, int32_t level, Completion onComplete,
                            std::string_view customText);
    void NotifyLevelCompleted(AnalyticsLevelType type, int32_t level, Completion onComplete,
                              std::string_view customText);
    void NotifyLevelFailed(AnalyticsLevelType type, int32_t level, Completion onComplete,
                           std::string_view customText);

protected:
    // Marks the back end ready and calls the listeners once.
    void ReportReady();
    // One report from a ready back end.
    virtual void Send(const AnalyticsLevelReport& report) = 0;

private:
    void Notify(AnalyticsLevelEvent event, AnalyticsLevelType type, int32_t level, Completion onComplete,
                std::string_view customText);

    struct Listener {
        int id;
        ReadyListener callback;
    };
    std::vector<Listener> _listeners;
    int _nextListenerId = 1;
    bool _ready = false;
};

namespace Analytics {
// The back end stays owned by the caller and must outlive its use; nullptr restores the default,
// which never becomes ready.
void SetBackend(AnalyticsBackend* backend);
AnalyticsBackend& Backend();
} // namespace Analytics

} // namespace wg
