#pragma once
// One headless play of the whole game, as the simulator, the level tools and the benchmark drive
// it: start-up, the main scene, the attempt started by a tap, then moves made of a real press, a
// drag through the pointer input and a release, each followed by frames until the board settles.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Json.h"

#include "game/sim/SimOptions.h"
#include "engine/core/Log.h"

namespace wg {
class World;
class JellyBlock;
class JellyBlocksController;
class JellyBlocksSlideInputController;
class Touchpad;
class HeadlessInput;
class HeadlessHapticsBackend;
class HapticsBackend;
class AudioBackend;
class PrefsBackend;
class FilePrefsBackend;
class ResourceStore;
} // namespace wg

namespace wg::sim {

class TraceRecorder;
class MoveDriver;

enum class Outcome { Playing, Won, Lost };
const char* OutcomeName(Outcome outcome);

struct SessionConfig {
    uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    std::filesystem::path contentRoot;
    // Where the shipped content is read when not from contentRoot (the web build compiles it in);
    // owned by the caller.
    const ResourceStore* contentStore = nullptr;
    std::optional<std::filesystem::path> prefsFile; // else in memory
    // A store the program owns (the web build's localStorage); used instead of prefsFile.
    PrefsBackend* prefsBackend = nullptr;
    // The caller's sound back end (a real device in sound tests); else a recorder is installed.
    AudioBackend* audioBackend = nullptr;
    HapticsBackend* hapticsBackend = nullptr; // the program's vibration, else recorded, never felt
    std::optional<std::filesystem::path> levelFile; // else the stored level's entry of the list
    std::optional<int> levelNumber;                 // sets the stored level to N - 1
    // Pixels the pointer moves per frame while dragging.
    float dragStepPixels = 20.0f;
    // A move that has not settled after this much game time, or after this many frames, is an
    // error; the frames bound the run's own time whatever the frame time.
    float settleLimitSeconds = 120.0f;
    int64_t settleLimitFrames = 30000;
    // Checks the whole shipped level list at start-up, so that no bad level is reached in play;
    // off only where the content is compiled in and the tests hold it (the web page).
    bool checkShippedLevels = true;
    // The trace's events; a benchmark that never reads them turns them off.
    bool recordEvents = true;
    // Opens the loading scene first, as the game programs do; the main scene then loads on top
    // of it (else the main scene is opened alone and its fixer gives the start signal).
    bool loadingScene = false;
    // Runs after every frame the session steps, once the frame's late updates are done: where a
    // renderer or a benchmark's clock looks at the scene as a window would show it.
    std::function<void()> afterFrame;
};

class GameSession {
public:
    explicit GameSession(SessionConfig config);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Start-up, the main scene and its first reset, then the tap that starts the attempt and
    // frames until the board is ready or the level ended. False with one line on failure.
    bool Start(std::string& error);
    // Only the set-up of Start, without a frame: a program with its own frame loop plays the
    // start (or lets the player tap) through a MoveDriver.
    bool Boot(std::string& error);
    // Plays one move. False with one line when the move cannot be made (a line without blocks,
    // a press off the screen), the board does not settle or a save failed.
    bool Play(const Move& move, std::string& error);
    // Plays the same level again in the same world, after a win too, as the developer panel's
    // level buttons replay one: the reset under the splash, frames until the cover is gone, then
    // the tap that starts the attempt.
    bool Retry(std::string& error);
    // Runs the driver to its end with the session's frame time; false with its line if it failed.
    bool Drive(MoveDriver& driver, std::string& error);
    // Runs frames with no input at all.
    void Idle(int frames);
    // One frame of `dt` seconds, as a program with its own clock steps it.
    void StepFrame(float dt);
    // Ends the run as quitting the application does (the game state manager goes idle).
    void Finish();
    // True, with the path and the reason, once a save to the --prefs file has failed: a run
    // stops there, so that what it reports is what a restart sees.
    bool SaveFailed(std::string& error) const;

    Outcome CurrentOutcome() const;
    // The board, jellies, rockets, goals, moves left and outcome right now, as the trace has them.
    Json State() const;
    // Board events and outcome events recorded since the last call.
    Json TakeEvents();
    // The run conditions and the level being played.
    Json Config() const;
    int32_t Coins() const;
    Json Prefs() const;
    // A readable board for people (stderr).
    std::string BoardText() const;

    World& GetWorld() { return *_world; }
    const SessionConfig& Conditions() const { return _config; }
    // The pointer a MoveDriver presses with (posts like a real back end).
    HeadlessInput& ScriptedInput() { return *_input; }
    JellyBlocksController* Board() const;
    JellyBlocksSlideInputController* SlideInput() const;
    Touchpad* TouchArea() const;
    // The level file being played, as errors name it (empty when not known).
    const std::string& LevelFileName() const { return _levelFileName; }
    // The main scene is up and the loading screen gone (at once without the loading scene).
    bool Loaded() const;
    int64_t FramesRun() const { return _frames; }
    // Game time from the release of the last move to the board being ready (or the level ending).
    double LastReleaseToReadySeconds() const { return _lastReleaseToReady; }

private:
    bool SetUpContent(std::string& error);

    SessionConfig _config;
    CaptureLogSink _quietLog; // unused unless asked; logs go to stderr by default
    std::unique_ptr<ResourceStore> _store;
    std::unique_ptr<PrefsBackend> _prefs;
    FilePrefsBackend* _filePrefs = nullptr; // _prefs when it is a file
    // Installed for the session: nothing is heard or felt, every voice and preset is recorded
    // (the web page records no voices: OpenSessionAudio).
    std::unique_ptr<AudioBackend> _audio;
    std::unique_ptr<HeadlessHapticsBackend> _haptics;
    std::unique_ptr<World> _world;
    std::unique_ptr<HeadlessInput> _input;
    std::unique_ptr<TraceRecorder> _recorder;
    std::unique_ptr<MoveDriver> _playDriver; // Play's, kept for its storage
    // Found once the main scene is up (behind the loading screen that is frames later) and kept,
    // so a move looks nothing up: the scene stays for the whole run.
    mutable JellyBlocksController* _board = nullptr;
    mutable JellyBlocksSlideInputController* _slideInput = nullptr;
    mutable Touchpad* _touchpad = nullptr;
    mutable bool _loaded = false; // the loading screen never comes back once gone
    std::string _levelFileName;
    int32_t _startCoins = 0;
    int64_t _frames = 0;
    double _lastReleaseToReady = 0.0;
    bool _started = false;
    bool _finished = false;
};

} // namespace wg::sim
