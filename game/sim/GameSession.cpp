/*
 * Runs the real game frame by frame from code, with headless or caller-supplied back ends. Boot
 * installs the content store, preferences, audio and haptics, then creates the world and loads a
 * scene; Start does this and also drives the game past its tap to start. After that Play, Retry
 * and Idle advance the world through StepFrame, while State, BoardText and TakeEvents report what
 * the TraceRecorder has seen of the board. The store and back ends are installed through static
 * setters shared by the whole process, so two sessions alive at once would replace each other's.
 */
#include "game/sim/GameSession.h"

#include <cmath>
#include <map>

#include "game/sim/MoveDriver.h"
#include "game/sim/SessionFiles.h"
#include "game/sim/TraceRecorder.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessHapticsBackend.h"
#include "engine/headless/HeadlessInput.h"
#include "engine/prefs/FilePrefsBackend.h"
#include "engine/prefs/MemoryPrefsBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/board/JellyBlocksController.h"
#include "game/board/JellyBlocksSlideInputController.h"
#include "game/board/GoalsController.h"
#include "game/board/MovesController.h"
#include "game/flow/CoinsManager.h"
#include "game/flow/GlobalGameManager.h"
#include "game/flow/devpanel/DevPanelManager.h"
#include "game/flow/LevelsManager.h"
#include "game/framework/PrefsKeysGame.h"
#include "game/framework/PrefsKeysGlobal.h"
#include "game/framework/PrefsX.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/framework/Startup.h"
#include "game/framework/Touchpad.h"
#include "game/presentation/GameSettings.h"
#include "game/presentation/JellyBlock.h"
#include "game/flow/loading/ScreenLoader.h"
#include "game/scene/LoadingScene.h"
#include "game/scene/MainScene.h"
#include "game/ui/screens/Splash.h"

namespace wg::sim {
namespace {


// The shipped content, with one extra level file that is not part of it (--level FILE).
class OverlayResourceStore final : public ResourceStore {
public:
    // The shipped content comes from `base` when given (compiled in), else from the folder.
    OverlayResourceStore(const std::filesystem::path& root, const ResourceStore* base)
        : _folder(base ? nullptr : OpenContentRoot(root)), _base(base) {}
    // `described` is the name Describe gives for this path. Adding the same path again replaces
    // the earlier text.
    void Add(std::string path, std::string text, std::string described) {
        _overlay[path] = {std::move(text), std::move(described)};
    }
    // An added file wins over shipped content at the same path; any other path goes to the base
    // store, which also reports the errors.
    bool ReadText(std::string_view relativePath, std::string& out, std::string& error) const override {
        if (auto it = _overlay.find(std::string(relativePath)); it != _overlay.end()) {
            out = it->second.first;
            return true;
        }
        return Base().ReadText(relativePath, out, error);
    }
    // Gives the name supplied with the added file, so a message can point at the user's file and
    // not at the made-up path it is stored under.
    std::string Describe(std::string_view relativePath) const override {
        if (auto it = _overlay.find(std::string(relativePath)); it != _overlay.end()) return it->second.second;
        return Base().Describe(relativePath);
    }

private:
    // The constructor opens the folder only when no base store is given, so exactly one of the two
    // is in use.
    const ResourceStore& Base() const { return _base ? *_base : *_folder; }
    std::unique_ptr<ResourceStore> _folder;
    // Not owned: the caller's store has to outlive this one.
    const ResourceStore* _base;
    // Path to a pair of the file's text and the name to describe it by.
    std::map<std::string, std::pair<std::string, std::string>, std::less<>> _overlay;
};

// Serves both as the key in the overlay store and as the only entry of the level list in Boot; the
// two must match for the level to be found.
constexpr const char* kOverlayLevel = "sim/level.json";

} // namespace

// The return after the switch covers a value outside the enum.
const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Playing: return "playing";
    case Outcome::Won: return "won";
    case Outcome::Lost: return "lost";
    }
    return "playing";
}

GameSession::GameSession(SessionConfig config) : _config(std::move(config)) {}

// The order matters. The recorder and the input were built on the board and the world, so they go
// first, and the world is destroyed while the preferences and content store are still installed.
GameSession::~GameSession() {
    _recorder.reset();
    _input.reset();
    _world.reset();
    _haptics.reset(); // a current back end that goes stops being current
    _audio.reset();
    AutoLoader::UnloadAutoLoadableObjects();
    // Detached before the object is freed, so PlayerPrefs is not left pointing at a destroyed back
    // end.
    PlayerPrefs::SetBackend(nullptr);
    _prefs.reset();
    Resources::SetStore(nullptr);
}

// The level file is read before the store is installed, so an unreadable one fails without
// touching Resources.
bool GameSession::SetUpContent(std::string& error) {
    auto store = std::make_unique<OverlayResourceStore>(_config.contentRoot, _config.contentStore);
    if (_config.levelFile) {
        std::string text;
        if (!ReadLevelFile(*_config.levelFile, text, error)) return false;
        const std::string name = _config.levelFile->string();
        store->Add(kOverlayLevel, std::move(text), name);
        // Being set here keeps Boot from replacing it with a name taken from the level list.
        _levelFileName = name;
    }
    _store = std::move(store);
    Resources::SetStore(_store.get());
    return true;
}

bool GameSession::Boot(std::string& error) {
    // Seeded before anything else, so random draws made during start-up also follow from the
    // configured seed.
    Random::SeedAll(_config.seed);
    if (!SetUpContent(error)) return false;

    if (_config.prefsBackend) {
        // The program's own store (the browser's storage); it outlives the session.
    } else if (_config.prefsFile) {
        _prefs = OpenPrefsFile(*_config.prefsFile, _filePrefs, error);
        if (!_prefs) return false;
    } else {
        _prefs = std::make_unique<MemoryPrefsBackend>();
    }
    // A store supplied by the caller takes precedence over both the file and the in-memory one.
    PlayerPrefs::SetBackend(_config.prefsBackend ? _config.prefsBackend : _prefs.get());
    if (SaveFailed(error)) return false;

    if (_config.audioBackend) {
        AudioBackend::SetCurrent(_config.audioBackend);
    } else {
        _audio = OpenSessionAudio();
        AudioBackend::SetCurrent(_audio.get());
    }
    if (_config.hapticsBackend) {
        HapticsBackend::SetCurrent(_config.hapticsBackend);
    } else {
        _haptics = std::make_unique<HeadlessHapticsBackend>();
        HapticsBackend::SetCurrent(_haptics.get());
    }

    _world = std::make_unique<World>();
    const StartupResult started = AutoLoader::LoadAutoLoadableObjects(*_world, MainScene::SettingsTypes());
    if (!started) {
        error = started.error;
        return false;
    }

    // No bad level is ever reached in play: the whole shipped list is checked before the first.
    const GameSettings* settings = SettingsAssetManager::GetSettingsAsset<GameSettings>();
    // This looks at the shipped list from the settings asset, even when a single level file is
    // about to take its place for play.
    if (settings && _config.checkShippedLevels &&
        !CheckShippedLevels(settings->levelSettings.levels, settings->levelSettings.loopLevelsFromLevel,
                            Resources::Store().Describe(GameSettings::kAssetPath), error))
        return false;
    if (_config.levelFile) {
        LevelsManager::LevelList only;
        only.settings.loopLevelsFromLevel = 1;
        only.settings.levels = {kOverlayLevel};
        LevelsManager::UseLevelList(std::move(only));
    }

    // Only now, with every content check passed, is the stored level changed: a run refused for
    // bad content leaves the player's progress as it was.
    if (_config.levelNumber) PlayerPrefs::SetInt(PrefsKeysGame::LevelKey, *_config.levelNumber - 1);
    if (SaveFailed(error)) return false;

    // The recorder hears the board's events before the game's listeners do, so the trace lists
    // them in the order they were raised.
    MainScene::Register(*_world, [this](World&, Scene& scene) {
        // The first board found in root order gets the recorder. If there is none, _recorder stays
        // empty, which Boot reports as an error when the main scene is loaded directly.
        for (Transform* root : scene.roots)
            if (auto* board = root->gameObject().GetComponentInChildren<JellyBlocksController>(true)) {
                _recorder = std::make_unique<TraceRecorder>(*board);
                _recorder->SetRecordEvents(_config.recordEvents);
                return;
            }
    });
    if (_config.loadingScene) {
        LoadingScene::Register(*_world);
        _world->LoadScene(LoadingScene::kBuildIndex, LoadSceneMode::Single);
    } else {
        _world->LoadScene(MainScene::kBuildIndex, LoadSceneMode::Single);
    }
    // Behind the loading scene the board is not expected yet, so its absence is no error there;
    // Loaded tells when it has arrived.
    if (!_config.loadingScene && (!Board() || !_recorder)) {
        error = "the main scene has no board";
        return false;
    }
    _input = std::make_unique<HeadlessInput>(*_world);
    if (_levelFileName.empty()) {
        const auto* list = LevelsManager::settings();
        const int32_t index = LevelsManager::GetLevelIndex();
        // The index is tested on both sides before use; outside the list the name simply stays
        // empty.
        if (list && index >= 0 && static_cast<size_t>(index) < list->levels.size())
            _levelFileName = list->levels[static_cast<size_t>(index)];
    }
    // Taken before any move, so Config reports the coins the run began with and not the current
    // count.
    _startCoins = Coins();
    _started = true;
    return !SaveFailed(error);
}

// Returns true on failure, the reverse of the other bool methods here, and leaves `error` alone
// otherwise. Without a preferences file there is nothing to fail, so the answer is false.
bool GameSession::SaveFailed(std::string& error) const {
    if (!_filePrefs || _filePrefs->FailedCommitCount() == 0) return false;
    error = "prefs: " + _filePrefs->LastFailure();
    return true;
}

bool GameSession::Start(std::string& error) {
    if (!Boot(error)) return false;
    MoveDriver driver(*this, {}, ScriptStart::TapToStart);
    // The script is empty: the driver only has to get past the start screen. Saves can also fail
    // during these frames, hence the second check.
    return Drive(driver, error) && !SaveFailed(error);
}

// Drive, Retry and Idle all advance through here, so the frame count and the afterFrame hook cover
// each of their frames.
void GameSession::StepFrame(float dt) {
    _world->StepFrame(dt);
    ++_frames;
    if (_config.afterFrame) _config.afterFrame();
}

// BeforeFrame returning false ends the loop both when the driver is done and when it has given up;
// Failed tells the two apart.
bool GameSession::Drive(MoveDriver& driver, std::string& error) {
    while (driver.BeforeFrame()) {
        StepFrame(_config.frameTime);
        driver.AfterFrame(_config.frameTime);
    }
    if (driver.Failed()) {
        error = driver.Error();
        return false;
    }
    return true;
}

bool GameSession::Play(const Move& move, std::string& error) {
    if (!_started) {
        error = "move " + move.token + ": the session has not started";
        return false;
    }
    // The driver is built for the first move and rearmed for later ones, so it lives on between
    // calls.
    if (!_playDriver)
        _playDriver = std::make_unique<MoveDriver>(*this, std::vector<Move>{move}, ScriptStart::AlreadyStarted);
    else
        _playDriver->Rearm(move);
    const bool played = Drive(*_playDriver, error);
    // Copied even when the move failed, before the result is returned.
    _lastReleaseToReady = _playDriver->LastReleaseToReadySeconds();
    return played && !SaveFailed(error);
}

bool GameSession::Retry(std::string& error) {
    GlobalGameManager* manager = GlobalGameManager::GetInstance();
    if (!_started || !manager || !manager->GetGameState()) {
        error = "retry: the level is not being played";
        return false;
    }
    // Selecting the current level again is what resets it.
    DevPanelManager::SelectLevel(LevelsManager::GetLevelIndex());
    const auto covering = [this] {
        // A world without a splash counts as uncovered.
        const Splash* splash = _world->FindObjectOfType<Splash>();
        return splash && splash->CurrentPhase() != Splash::Phase::Hidden;
    };
    // Waits for both conditions: the splash has gone, and a won or lost level reads as Playing
    // again. With a limit of 3, three frames are stepped and the fourth check gives up.
    for (int64_t frames = 0; covering() || CurrentOutcome() != Outcome::Playing; ++frames) {
        if (frames >= _config.settleLimitFrames) {
            error = "retry: the level was not reset within " + std::to_string(frames) + " frames";
            return false;
        }
        StepFrame(_config.frameTime);
    }
    // The reset level waits at its start screen again, so it is tapped through just as in Start.
    MoveDriver driver(*this, {}, ScriptStart::TapToStart);
    return Drive(driver, error) && !SaveFailed(error);
}

void GameSession::Idle(int frames) {
    for (int i = 0; i < frames; ++i) StepFrame(_config.frameTime);
}

// Only the first call with a world has an effect. The destructor does not call this, so the owner
// must do so if the game is to get its quit handling.
void GameSession::Finish() {
    if (_finished || !_world) return;
    _finished = true;
    if (GlobalGameManager* manager = GlobalGameManager::GetInstance()) manager->OnApplicationQuit();
}

bool GameSession::Loaded() const {
    // Once true, the answer is kept and no more searches are made. The board is tested first, so
    // _world is used only after a board has been found in it.
    if (!_loaded) _loaded = Board() != nullptr && _world->FindObjectOfType<ScreenLoader>(true) == nullptr;
    return _loaded;
}

JellyBlocksController* GameSession::Board() const {
    // Only a successful search is remembered; while there is no board, each call looks again.
    // SlideInput and TouchArea work the same way.
    if (!_board && _world) _board = _world->FindObjectOfType<JellyBlocksController>();
    return _board;
}

JellyBlocksSlideInputController* GameSession::SlideInput() const {
    if (!_slideInput && _world) _slideInput = _world->FindObjectOfType<JellyBlocksSlideInputController>();
    return _slideInput;
}

Touchpad* GameSession::TouchArea() const {
    if (!_touchpad && _world) _touchpad = _world->FindObjectOfType<Touchpad>();
    return _touchpad;
}

// With no manager or no game state, as before a level begins, the answer is Playing. Success is
// tested first, so it wins if both flags are set.
Outcome GameSession::CurrentOutcome() const {
    GlobalGameManager* manager = GlobalGameManager::GetInstance();
    auto* game = manager ? manager->GetGameState() : nullptr;
    if (!game) return Outcome::Playing;
    if (game->IsGameSucceed) return Outcome::Won;
    if (game->IsGameLosed) return Outcome::Lost;
    return Outcome::Playing;
}

Json GameSession::State() const {
    Json state;
    // The same keys are filled with empty values, so a reader of the state needs no special case
    // for loading.
    if (!_recorder) {
        // Still behind the loading screen: no board yet.
        state["board"] = Json::MakeArray();
        state["jellies"] = Json::MakeArray();
        state["rockets"] = Json::MakeArray();
        state["goals"] = Json::MakeArray();
        state["movesLeft"] = 0;
        state["outcome"] = OutcomeName(CurrentOutcome());
        return state;
    }
    state["board"] = _recorder->Board();
    state["jellies"] = _recorder->Jellies();
    state["rockets"] = _recorder->Rockets();
    Json goals = Json::MakeArray();
    if (auto* g = _world->FindObjectOfType<GoalsController>())
        for (const LevelGoal& goal : g->Goals()) goals.Push(Json::MakeObject({{"colorType", EnumName(goal.colorType)}, {"value", goal.value}}));
    state["goals"] = goals;
    auto* moves = _world->FindObjectOfType<MovesController>();
    state["movesLeft"] = moves ? moves->LeftMovesCount() : 0;
    state["outcome"] = OutcomeName(CurrentOutcome());
    return state;
}

Json GameSession::TakeEvents() { return _recorder ? _recorder->TakeEvents() : Json::MakeArray(); }

// The frame time is rounded to six decimals because widening a float exposes stray digits: 1/60 is
// written as 0.016667. A negative level index is reported as 0.
Json GameSession::Config() const {
    return Json::MakeObject({{"seed", _config.seed},
            {"frameTime", std::round(static_cast<double>(_config.frameTime) * 1e6) / 1e6},
            {"screen", Json::MakeArray({Screen::Width(), Screen::Height()})},
            {"level", LevelsManager::GetLevel()},
            {"levelIndex", std::max(0, LevelsManager::GetLevelIndex())},
            {"levelFile", _levelFileName},
            {"coins", _startCoins}});
}

int32_t GameSession::Coins() const { return CoinsManager::GetCoinsCount(); }

// Reads the stored values directly, with 0 for missing ones. The level is stored one lower than
// the configured levelNumber, so a run set to level 5 starts with 4 here.
Json GameSession::Prefs() const {
    return Json::MakeObject({{"level", PlayerPrefs::GetInt(PrefsKeysGame::LevelKey, 0)},
            {"coins", PlayerPrefs::GetInt(PrefsKeysGlobal::CoinsCountKey, 0)},
            {"lvl.incr", PrefsX::GetBool(PrefsKeysGame::RequestLevelIncreaseKey, false) ? 1 : 0}});
}

std::string GameSession::BoardText() const {
    // Keyed by the colour names in the recorder's cells; at() below throws on a name not listed,
    // so a new colour needs a letter here.
    static const std::map<std::string, char> letters{{"nan", '.'},   {"red", 'R'},    {"green", 'G'},
                                                     {"purple", 'P'}, {"yellow", 'Y'}, {"blue", 'B'}};
    const JellyBlocksController* board = Board();
    if (!_recorder) return "(loading)\n";
    const Json cells = _recorder->Board();
    // Cell rows per block row: 12 cell rows over 4 block rows give 3, which puts a gap before rows
    // 3, 6 and 9. The same number spaces the columns, so blocks are taken to be square. Without a
    // usable row count it falls back to 1, which also avoids dividing by zero.
    const size_t bw = board && board->BlocksRowsCount() > 0 ? cells.Size() / static_cast<size_t>(board->BlocksRowsCount()) : 1;
    std::string out;
    for (size_t r = 0; r < cells.Size(); ++r) {
        if (r > 0 && r % bw == 0) out += '\n'; // a gap between block rows
        out += "  ";
        for (size_t c = 0; c < cells[r].Size(); ++c) {
            if (c > 0 && c % bw == 0) out += "  ";
            const Json& cell = cells[r][c];
            // A null cell prints as a blank, while a cell named "nan" prints as a dot, so the two
            // can be told apart.
            out += cell.IsNull() ? ' ' : letters.at(cell.Text());
            out += ' ';
        }
        out += '\n';
    }
    return out;
}

} // namespace wg::sim
