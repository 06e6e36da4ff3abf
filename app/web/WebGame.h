#pragma once
// The game in a web page: GameApp on the web back ends (the page's canvas, content compiled in,
// pictures decoded by the browser, progress in localStorage, vibration, OpenAL started by the
// first touch). app/Main.cpp hands
// Frame to the browser's animation frames.
//
// Options come from the page address, each "?name=value" as "--name value" of the desktop
// command line (e.g. "?level-number=3&seed=2&frame-time=0.016667").
//
// Test hooks (read-only, so harmless in play): Module._wg_publish_board() puts the simulator's
// JSON of the current state (board, jellies, goals, moves left, outcome) into window.wgBoardJson,
// and Module._wg_publish_move(token) where that move presses and drags into window.wgMoveJson,
// so a browser test can play a move list with real touches and hold the page to the simulator.
// Module._wg_publish_pixels(0 or 1) puts the pixels of the sprite atlas or the font's distance
// field, as the browser decoded them, into window.wgPixels ({width, height, channels, data}).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EmbeddedResources.h"
#include "engine/web/BrowserImageSource.h"
#include "engine/web/LocalStorage.h"
#include "engine/web/WebHaptics.h"
#include "engine/web/WebPlatform.h"

namespace wg {
class OpenAlAudioBackend;
class StoragePrefsBackend;
namespace ui {
struct UiAssets;
}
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
    // Test hooks: the current state as the simulator writes it (with whether the board is ready
    // for a slide, the coins, the stored values, the framebuffer size and the frames run), and
    // where a move presses and ends its drag, in framebuffer pixels (origin lower-left).
    std::string BoardJson();
    std::string MoveJson(const std::string& token);
    const ui::UiAssets* InterfaceAssets() const;

    // "?a=1&b=x%2By" -> {"--a", "1", "--b", "x+y"}.
    static std::vector<std::string> ArgsFromQuery(const std::string& query);

private:
    void OpenSound();

    WebPlatform _platform;
    LocalStorage _storage;
    WebHaptics _haptics;
    EmbeddedResourceStore _content;
    EmbeddedResourceStore _packed;
    BrowserImageSource _pictures;
    std::unique_ptr<StoragePrefsBackend> _prefs;
    std::unique_ptr<OpenAlAudioBackend> _audio;
    std::unique_ptr<GameApp> _app;
    int _contextGeneration = 0;
    bool _running = false;
    bool _firstFrameShown = false;
    bool _inFrame = false;
};

} // namespace wg::app
