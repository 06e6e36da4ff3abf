#pragma once
// The game program around the library, shared by the desktop and web mains: start-up on a
// platform, then one Step per frame from whatever drives frames (a desktop loop, the browser's
// animation frame), then Finish. Nothing here loops or blocks.
//
// A frame: the platform's events (Escape and close requests quit; the pointer is ignored while a
// script plays), the frame time (the clock's, clamped so a stall never moves the rules on by more
// than 1/15 s, or the fixed --frame-time), the scripted input of --moves, the world's frame, the
// scene renderer, the interface renderer over it, the swap. --frames N quits after N frames, but never before the moves are played.
//
// The session is the simulator's (game/sim/GameSession), so a window and the simulator play the
// same frames for the same level, seed and moves; only the back ends differ: saved progress in
// the data folder, analytics beside it, haptics recorded (a desktop has none), sound silent.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"

#include "app/game/AppOptions.h"
#include "engine/platform/Platform.h"

namespace wg {
class HapticsBackend;
class PrefsBackend;
class ResourceStore;
class SceneRenderer;
class UiRenderer;
class ResourceStore;
namespace ui {
class ImageSource;
struct UiAssets;
} // namespace ui
class AnalyticsBackend;
class HeadlessHapticsBackend;
namespace sim {
class GameSession;
class MoveDriver;
class TraceBuilder;
} // namespace sim
} // namespace wg

namespace wg::app {

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitNoWindow = 1; // no display, no GL context, a shader that failed
constexpr int kExitBadInput = 2; // bad option, content folder, level file, move, output path

// What a program supplies instead of the desktop's defaults (the web build: compiled-in content,
// the browser's storage and vibration, no analytics file). Owned by the caller; null keeps the
// default.
struct AppBackends {
    const ResourceStore* content = nullptr; // else the content folder
    const ResourceStore* packed = nullptr;  // else the packed content the build made
    const ui::ImageSource* pictures = nullptr; // else the packed content's PNGs, decoded here
    PrefsBackend* prefs = nullptr;          // else prefs.json in the data folder
    HapticsBackend* haptics = nullptr;      // else recorded, never felt
    bool analyticsFile = true;              // analytics.jsonl in the data folder
    bool quitKeys = true;                   // Escape ends the program (not in a page)
    // Checks every shipped level before the first (a content folder may have been edited). The
    // page's levels are compiled in and are the ones the level tests prove, so it skips this.
    bool checkShippedLevels = true;
    // Called at the end of each start-up phase with its name (the page marks its timeline).
    void (*markStartup)(const char* phase) = nullptr;
};

class GameApp {
public:
    explicit GameApp(Platform& platform, AppBackends backends = {});
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // Everything before the first frame. kExitOk when ready; otherwise the exit status with one
    // line in `error`. Every check of the command line's paths runs before saved progress is
    // opened, so a refused run leaves it untouched.
    int Start(const AppOptions& options, const char* argv0, std::string& error);
    // One frame at `now` (the platform's clock). False once the program should end.
    bool Step(double now);
    // Writes the screenshot and the trace, flushes saved progress and returns the exit status
    // (one line in `error` when not kExitOk).
    int Finish(std::string& error);

    // Makes the renderer's GL objects again (the web's lost context came back). False with one line.
    bool RebuildRenderer(std::string& error);

    int64_t FramesRun() const { return _frames; }
    // The interface's font and atlas once started, else null.
    const ui::UiAssets* InterfaceAssets() const { return _uiAssets.get(); }
    sim::GameSession& Session() { return *_session; }

private:
    void HandleEvents();
    float NextFrameTime(double now);
    void StepScript(float dt, bool& scriptFrame);
    // The --taps script, one tap at a time; true while it still has taps to play.
    bool StepTaps();
    bool TapsDone() const;
    bool CaptureScreenshot(std::string& error);
    void RenderFrame();

    Platform* _platform;
    AppBackends _backends;
    AppOptions _options;
    std::unique_ptr<SceneRenderer> _renderer;
    // The interface: its assets (they are also the text metrics) and the renderer drawing it.
    std::unique_ptr<ResourceStore> _contentStore;
    std::unique_ptr<ResourceStore> _packedStore;
    std::unique_ptr<ui::ImageSource> _pictures;
    std::unique_ptr<ui::UiAssets> _uiAssets;
    std::unique_ptr<UiRenderer> _uiRenderer;
    std::unique_ptr<AnalyticsBackend> _analytics;
    std::unique_ptr<HeadlessHapticsBackend> _haptics;
    std::unique_ptr<sim::GameSession> _session;
    std::unique_ptr<sim::TraceBuilder> _trace;
    std::unique_ptr<sim::MoveDriver> _driver;
    std::optional<Json> _traceDocument;
    std::vector<PlatformEvent> _events;
    std::optional<double> _lastNow;
    int64_t _frames = 0;
    bool _quit = false;
    bool _screenshotTaken = false;
    bool _subscribed = false;
    std::string _failure; // a script that failed: the run ends with exit 2
    size_t _nextTap = 0;
    int _tapWait = 0;
    bool _tapHeld = false;
    bool _tapReady = false; // the wait before the next tap is done
    bool _loadedSeen = false;
};

} // namespace wg::app
