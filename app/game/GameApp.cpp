/*
 * Runs the game on whatever platform and back ends it is handed: Start builds everything in a
 * fixed order, Step advances and draws one frame, and Finish writes the outputs and picks the exit
 * status. Inside Step, input comes first (platform events, then the tap script, then the move
 * script), followed by the session's frame, both renderers and the swap. Taps run to their end
 * before the first move, because Step leaves the move driver alone while StepTaps returns true. A
 * script's error is kept in _failure, which stops the frames and becomes the exit status in
 * Finish. Start has to return kExitOk before the first Step.
 */
#include "app/game/GameApp.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "app/game/AppFiles.h"
#include "engine/analytics/AnalyticsBackend.h"
#include "engine/core/Resources.h"
#include "engine/gl/GlApi.h"
#include "engine/gl/SceneRenderer.h"
#include "engine/gl/ui/UiRenderer.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/headless/HeadlessHapticsBackend.h"
#include "engine/platform/PlatformInput.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Screen.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiAssets.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessInput.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/devpanel/DevPanelManager.h"
#include "game/framework/Events.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/GameSettings.h"
#include "game/sim/GameSession.h"
#include "game/sim/MoveDriver.h"
#include "game/sim/TraceBuilder.h"
#include "game/ui/SpriteChecks.h"

namespace wg::app {
namespace {

namespace fs = std::filesystem;

// The longest step of game time one frame may take: a stall (a dragged window, a debugger) slows
// the game down instead of skipping the rules forward.
constexpr float kMaxFrameTime = 1.0f / 15.0f;
// The step of the first frame, which has no earlier clock reading to measure from, and the
// session's configured step when --frame-time is absent.
constexpr float kNominalFrameTime = 1.0f / 60.0f;
// The simulator's drag moves 20 pixels per frame on its 1920-pixel-high screen; the window drags
// the same share of its own height, so a move takes the same frames.
constexpr float kDragStepShareOfHeight = 20.0f / 1920.0f;

// The active rectangle named by `path` ("Name" or "Parent/Name", matched from the end).
const ui::RectTransform* FindOnScreen(World& world, const std::string& path) {
    // Split at each slash: "Sound/Switch" (12 characters) gives "Sound" up to 5, then "Switch"
    // from 6. When no slash is left, end is clamped to 12 and start becomes 13, which ends the
    // loop.
    std::vector<std::string> names;
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // Compares the last name with the object itself and the names before it with its parents, one
    // level each, so "Sound/Switch" needs a Switch directly under a Sound, whatever lies above.
    // Running out of parents before names is a mismatch. When several objects fit, the first one
    // the world lists wins.
    for (const ui::RectTransform* rect : world.FindObjectsOfType<ui::RectTransform>()) {
        const Transform* t = &rect->transform();
        bool match = true;
        for (auto name = names.rbegin(); name != names.rend(); ++name) {
            if (!t || t->gameObject().Name() != *name) {
                match = false;
                break;
            }
            t = t->Parent();
        }
        if (match) return rect;
    }
    return nullptr;
}

// Focus lost or the window hidden: whatever the player has won must already be on disk if the
// program is never seen again.
void FlushSavedProgress() { PlayerPrefs::Commit(); }

} // namespace

GameApp::GameApp(Platform& platform, AppBackends backends) : _platform(&platform), _backends(backends) {}

// The driver's hooks write to the trace and both were built on the session, so they go before it.
// Text metrics, analytics and haptics are global pointers into this object's members; they are
// cleared after the session, which may still use them while it is torn down, and before the
// members themselves die.
GameApp::~GameApp() {
    if (_subscribed) Events::ApplicationPaused.Unsubscribe<&FlushSavedProgress>();
    _driver.reset();
    _trace.reset();
    _session.reset();
    ui::SetTextMetrics(nullptr);
    _uiRenderer.reset();
    if (_analytics) Analytics::SetBackend(nullptr);
    if (_haptics || _backends.haptics) HapticsBackend::SetCurrent(nullptr);
}

// Works from the _uiAssets that Start loaded, so nothing is read or decoded again, and the session
// is left alone: the game carries on from where it was.
bool GameApp::RebuildRenderer(std::string& error) {
    _renderer = std::make_unique<SceneRenderer>();
    if (!_renderer->Init(error)) return false;
    _uiRenderer = std::make_unique<UiRenderer>();
    return _uiRenderer->Init(*_uiAssets, error);
}

int GameApp::Start(const AppOptions& options, const char* argv0, std::string& error) {
    _options = options;
    fs::path content;
    // With a supplied store no folder is looked for, and `content` stays empty.
    if (!_backends.content && !OpenContentFolder(options.contentDir, argv0, content, _contentStore, error))
        return kExitBadInput;
    if (options.screenshot && !CheckOutputFile("--screenshot", *options.screenshot, error)) return kExitBadInput;
    if (options.trace && !CheckOutputFile("--trace", *options.trace, error)) return kExitBadInput;

    auto mark = [this](const char* phase) {
        if (_backends.markStartup) _backends.markStartup(phase);
    };
    WindowConfig window;
    if (options.windowSize) {
        window.preferredSize = *options.windowSize;
        window.screenFraction = 1.0f;
    }
    if (!_platform->Open(window, error)) return kExitNoWindow;
    mark("window");
    // The driver compiles the shaders while the assets load and the session boots; the renderers'
    // Init, last, waits for it once.
    _renderer = std::make_unique<SceneRenderer>();
    _renderer->Prepare();
    const glm::ivec2 framebuffer = _platform->FramebufferSize();
    // An empty framebuffer is not passed on, so Screen keeps the size it had; the drag step
    // further down is worked out from that height.
    if (framebuffer.x > 0 && framebuffer.y > 0) Screen::SetSize(framebuffer.x, framebuffer.y);

    // The interface's font and atlas before the scene is built, so every text is laid out with the
    // glyphs it is drawn with.
    if (!_backends.packed) _packedStore = OpenPackedFolder(argv0);
    const ResourceStore& contentStore = _backends.content ? *_backends.content : *_contentStore;
    const ResourceStore& packedStore = _backends.packed ? *_backends.packed : *_packedStore;
    // The pictures keep reading from the packed store. _packedStore is declared before _pictures
    // in the class, so it is destroyed after them.
    if (!_backends.pictures) _pictures = OpenPackedPictures(packedStore);
    const ui::ImageSource& pictures = _backends.pictures ? *_backends.pictures : *_pictures;
    _uiAssets = std::make_unique<ui::UiAssets>();
    if (!ui::LoadUiAssets(contentStore, packedStore, pictures, *_uiAssets, error)) return kExitBadInput;
    mark("ui assets");
    ui::SetTextMetrics(&_uiAssets->font);
    _uiRenderer = std::make_unique<UiRenderer>();
    _uiRenderer->Prepare(*_uiAssets);

    if (_backends.analyticsFile) {
        _analytics = OpenAnalyticsInDataFolder();
        Analytics::SetBackend(_analytics.get());
    }
    // After this, either the supplied back end or _haptics is non-null, which the session's
    // hapticsBackend below relies on.
    if (_backends.haptics) {
        HapticsBackend::SetCurrent(_backends.haptics);
    } else {
        _haptics = std::make_unique<HeadlessHapticsBackend>();
        HapticsBackend::SetCurrent(_haptics.get());
    }

    sim::SessionConfig config;
    config.seed = options.seed;
    config.frameTime = options.frameTime.value_or(kNominalFrameTime);
    config.contentRoot = content;
    config.contentStore = _backends.content;
    if (_backends.prefs) config.prefsBackend = _backends.prefs;
    else config.prefsFile = PrefsFileInDataFolder();
    config.levelNumber = options.levelNumber;
    config.loadingScene = true; // the game opens on its loading screen
    config.checkShippedLevels = _backends.checkShippedLevels;
    // The session plays through the program's vibration, not a recorder of its own.
    config.hapticsBackend = _backends.haptics ? _backends.haptics : _haptics.get();
    // A window 960 pixels high drags 10 pixels per frame. Below 96 pixels the share would fall
    // under one pixel, so the floor of 1 takes over.
    config.dragStepPixels = std::max(1.0f, kDragStepShareOfHeight * static_cast<float>(Screen::Height()));
    _session = std::make_unique<sim::GameSession>(config);
    if (!_session->Boot(error)) return kExitBadInput;
    // Needs the session's world, so it can run only after Boot. Without a GameSettings asset the
    // check is skipped.
    if (const GameSettings* settings = SettingsAssetManager::GetSettingsAsset<GameSettings>())
        if (!CheckSpriteNames(_session->GetWorld(), *settings, _uiAssets->sprites, error)) return kExitBadInput;
    mark("session");
    if (!_renderer->Init(error) || !_uiRenderer->Init(*_uiAssets, error)) return kExitNoWindow;
    mark("renderers");
    // Subscribed only once nothing can fail any more; _subscribed lets the destructor undo exactly
    // this, also after a Start that returned early.
    Events::ApplicationPaused.Subscribe<&FlushSavedProgress>();
    _subscribed = true;

    // Scripted() also holds for --trace without --moves, so _trace exists whenever Finish has a
    // trace to write; the driver then gets an empty list of moves. The trace is made first because
    // the driver's hooks write to it.
    if (options.Scripted()) {
        _trace = std::make_unique<sim::TraceBuilder>(*_session);
        sim::MoveDriver::Hooks hooks;
        hooks.onStarted = [this] { _trace->Initial(); };
        hooks.onMovePlayed = [this](const sim::Move& move) { _trace->Step(move); };
        _driver = std::make_unique<sim::MoveDriver>(*_session, options.moves, sim::ScriptStart::TapToStart, std::move(hooks));
    }
    return kExitOk;
}

void GameApp::HandleEvents() {
    _events.clear();
    _platform->PollEvents(_events);
    const bool scriptPlaying = _driver && !_driver->Done() && !_driver->Failed();
    for (const PlatformEvent& e : _events) {
        // The loop does not stop at a quit: the rest of the batch still reaches the world before
        // Step sees _quit and returns.
        if (e.kind == PlatformEventKind::QuitRequested ||
            (_backends.quitKeys && e.kind == PlatformEventKind::KeyDown && e.key == KeyCode::Escape))
            _quit = true;
        // The script owns the pointer while it plays; a stray mouse would break its drags.
        if (scriptPlaying && PlatformInput::IsPointerEvent(e.kind)) continue;
        PlatformInput::Apply(_session->GetWorld(), e);
    }
}

// The first call gives 1/60 s. A gap of 0.5 s gives 1/15 s, and the rest is dropped, not caught
// up, because _lastNow has already moved on to now. A clock that steps back gives 0.
float GameApp::NextFrameTime(double now) {
    if (_options.frameTime) return *_options.frameTime;
    const double elapsed = _lastNow ? now - *_lastNow : static_cast<double>(kNominalFrameTime);
    _lastNow = now;
    return std::clamp(static_cast<float>(elapsed), 0.0f, kMaxFrameTime);
}

// A quit or a failed script returns before the world is stepped, so nothing is drawn and _frames
// counts only frames that were stepped.
bool GameApp::Step(double now) {
    if (!_session || _quit) return false;
    HandleEvents();
    if (_quit) return false;
    const float dt = NextFrameTime(now);

    // A latch: the first frame that finds loading over lets StepTaps begin and switches the
    // panel's gesture on once, so a later change to that flag is not overwritten.
    if (!_loadedSeen && _session->Loaded()) {
        _loadedSeen = true;
        if (_options.devPanel)
            if (auto* manager = _session->GetWorld().FindObjectOfType<DevPanelManager>(true)) manager->isDebugPanelActive = true;
    }
    const bool tapping = StepTaps();
    if (!_failure.empty()) return false;
    bool scriptFrame = false;
    // BeforeFrame and AfterFrame bracket the same StepFrame; scriptFrame makes sure the second is
    // called only when the first returned true.
    if (!tapping && _driver && !_driver->Done() && !_driver->Failed()) {
        scriptFrame = _driver->BeforeFrame();
        if (_driver->Failed()) {
            _failure = _driver->Error();
            return false;
        }
        // Closed as soon as the driver is done and before this frame is stepped, so frames that
        // follow, for instance to fill up --frames, leave the document unchanged.
        if (_driver->Done() && !_traceDocument) _traceDocument = _trace->Finish();
    }
    _session->StepFrame(dt);
    if (scriptFrame) _driver->AfterFrame(dt);
    ++_frames;

    RenderFrame();
    // Without --frames, `last` stays false, so a finished script does not close the window and the
    // player can go on from there.
    const bool scriptDone = (!_driver || _driver->Done()) && TapsDone();
    const bool last = _options.frames && _frames >= *_options.frames && scriptDone;
    // Has to sit between drawing and the swap: after a swap the contents of the back buffer are
    // undefined.
    if (last && _options.screenshot) {
        std::string error;
        if (!CaptureScreenshot(error)) _failure = error;
    }
    _platform->SwapBuffers();
    return !last;
}

// Called once per frame and moves one tap along. The first call for a tap sets _tapReady and a
// wait of 30, then calls itself to use up the first of those frames; calls 1 to 30 only count,
// call 31 presses, call 32 releases and moves _nextTap on.
bool GameApp::StepTaps() {
    // Frames before each tap let what the last one opened finish its entrance.
    constexpr int kFramesBeforeTap = 30;
    if (TapsDone()) return false;
    // Returning true here also holds back the moves until loading is over.
    if (!_loadedSeen) return true;
    HeadlessInput& input = _session->ScriptedInput();
    // The world has run one frame with the press down. _nextTap moves only now, so it still names
    // the tap that has to be let go.
    if (_tapHeld) {
        if (_options.taps[_nextTap] == "key:D") input.KeyUp(KeyCode::D);
        else input.Release(0);
        _tapHeld = false;
        ++_nextTap;
        return true;
    }
    if (_tapWait > 0) {
        --_tapWait;
        return true;
    }
    if (_nextTap >= _options.taps.size()) return false;
    const std::string& tap = _options.taps[_nextTap];
    // "wait:45" skips the five characters of the prefix and waits 45 frames, the first of them
    // this one through the call below. Clearing _tapReady makes the next tap add its own 30, so it
    // is pressed after 75.
    if (tap.rfind("wait:", 0) == 0) {
        // The options checked it: a whole number of frames.
        std::from_chars(tap.data() + 5, tap.data() + tap.size(), _tapWait);
        ++_nextTap;
        _tapReady = false;
        return StepTaps();
    }
    if (!_tapReady) {
        _tapReady = true;
        _tapWait = kFramesBeforeTap;
        return StepTaps();
    }
    _tapReady = false;
    if (tap == "key:D") {
        input.KeyDown(KeyCode::D);
        _tapHeld = true;
        return true;
    }
    // Looked up only after the wait, so that an object opened by the previous tap can be found. On
    // failure, setting _failure is enough: Step tests it right after this call.
    const ui::RectTransform* target = FindOnScreen(_session->GetWorld(), tap);
    if (!target) {
        _failure = "--taps " + tap + ": no such object on screen";
        return true;
    }
    if (!input.Press(0, target->ScreenRect().Center())) {
        _failure = "--taps " + tap + ": the tap could not be made";
        return true;
    }
    _tapHeld = true;
    return true;
}

// The index alone would not do: a closing "wait:N" moves _nextTap past the end at once, while its
// frames still have to run.
bool GameApp::TapsDone() const { return _nextTap >= _options.taps.size() && _tapWait == 0 && !_tapHeld; }

// Leaves the swap to the caller, so that CaptureScreenshot can read the frame just drawn.
void GameApp::RenderFrame() {
    const glm::ivec2 framebuffer = _platform->FramebufferSize();
    _renderer->Render(_session->GetWorld(), framebuffer.x, framebuffer.y);
    _uiRenderer->Render(_session->GetWorld(), framebuffer.x, framebuffer.y);
}

bool GameApp::CaptureScreenshot(std::string& error) {
    const glm::ivec2 size = _platform->FramebufferSize();
    if (size.x <= 0 || size.y <= 0) {
        error = "--screenshot " + *_options.screenshot + ": the window has no pixels to capture";
        return false;
    }
    // Four bytes per pixel, so 800 x 600 takes 1,920,000; the product is formed in size_t to keep
    // it out of int's range. Alignment 1 means rows without padding, and OpenGL delivers the
    // bottom row first.
    std::vector<uint8_t> pixels(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4u);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // Tells Finish that the picture is taken, so it does not draw and capture a second one.
    _screenshotTaken = true;
    return WriteScreenshotFile(*_options.screenshot, size.x, size.y, pixels, error);
}

// The first failure decides: each output is attempted only while the status is still kExitOk.
// Ending the session and saving progress happen whatever the status, so a failed script does not
// cost the player anything already won.
int GameApp::Finish(std::string& error) {
    if (!_session) return kExitOk;
    int status = kExitOk;
    if (!_failure.empty()) {
        error = _failure;
        status = kExitBadInput;
    }
    // Quit before the last frame (Escape, closing the window): capture what is on screen now.
    if (status == kExitOk && _options.screenshot && !_screenshotTaken) {
        RenderFrame();
        if (!CaptureScreenshot(error)) status = kExitBadInput;
    }
    if (status == kExitOk && _options.trace) {
        // Quit before the script ended: the trace holds what was played so far.
        const Json document = _traceDocument ? *_traceDocument : _trace->Finish();
        if (!WriteTextFile(*_options.trace, sim::TraceText(document))) {
            error = "--trace " + *_options.trace + ": cannot be written";
            status = kExitBadInput;
        }
    }
    // Before the commit, so that anything the session stores while ending is saved too.
    _session->Finish();
    FlushSavedProgress();
    return status;
}

} // namespace wg::app
