#pragma once
// The game in a web page: GameApp on the web back ends (the page's canvas, content compiled in,
// progress in localStorage, vibration, OpenAL started by the first touch). app/Main.cpp hands
// Frame to the browser's animation frames.
//
// Options come from the page address, each "?name=value" as "--name value" of the desktop
// command line (e.g. "?level-number=3&seed=2&frame-time=0.016667").
//
// Test hook (read-only, so harmless in play): Module._wg_publish_board() puts the simulator's
// JSON of the current state (board, jellies, goals, moves left, outcome) into
// window.wgBoardJson, so a browser test can hold the page to the simulator.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EmbeddedResources.h"
#include "engine/web/LocalStorage.h"
#include "engine/web/WebHaptics.h"
#include "engine/web/WebPlatform.h"

namespace wg {
class OpenAlAudioBackend;
class StoragePrefsBackend;
} // namespace wg

namespace wg::app {

class GameApp;

class WebGame {
public:
    WebGame();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // False when the game cannot run; the page then shows why.
    bool Start(const std::vector<std::string>& args);
    // One animation frame.
    void Frame();
    // The current state as the simulator writes it.
    std::string BoardJson();

    // "?a=1&b=x%2By" -> {"--a", "1", "--b", "x+y"}.
    static std::vector<std::string> ArgsFromQuery(const std::string& query);

private:
    WebPlatform _platform;
    LocalStorage _storage;
    WebHaptics _haptics;
    EmbeddedResourceStore _content;
    std::unique_ptr<StoragePrefsBackend> _prefs;
    std::unique_ptr<OpenAlAudioBackend> _audio;
    std::unique_ptr<GameApp> _app;
    int _contextGeneration = 0;
    bool _running = false;
    bool _firstFrameShown = false;
    bool _inFrame = false;
};

} // namespace wg::app
