/*
 * Joins the game to a browser page: it turns the page's query into command-line options, hands
 * GameApp back ends that need no files, runs its frames and publishes its state to page script.
 * Start runs once, Frame runs for each animation frame and when the page is hidden, and the
 * exported functions run whenever the page calls them. Those are plain C functions without an
 * object, so they reach the game through g_game. Their results are left as properties of `window`
 * (wgBoardJson, wgMoveJson, wgPixels), so the page has no memory to free.
 */
#include "app/web/WebGame.h"

#include <emscripten/emscripten.h>

#include "app/game/GameApp.h"
#include "engine/core/Log.h"
#include "engine/openal/OpenAlAudioBackend.h"
#include "engine/prefs/StoragePrefsBackend.h"
#include "engine/ui/UiAssets.h"
#include "engine/web/WebPage.h"
#include "game/board/JellyBlocksController.h"
#include "game/sim/GameSession.h"
#include "game/sim/MoveDriver.h"

namespace {
// Set by the constructor. A second WebGame would take it over, which is why the destructor clears
// it only when it still points to itself.
wg::app::WebGame* g_game = nullptr;
}

// UTF8ToString copies the characters into a JavaScript string, so the temporary behind c_str() may
// die as soon as the call returns.
EM_JS(void, wg_publish_text, (const char* name, const char* text), { window[UTF8ToString(name)] = UTF8ToString(text); });

// EMSCRIPTEN_KEEPALIVE keeps the function in the build although no C++ code calls it, and extern
// "C" gives it a name the page can use.
extern "C" EMSCRIPTEN_KEEPALIVE void wg_publish_board() {
    if (g_game) wg_publish_text("wgBoardJson", g_game->BoardJson().c_str());
}

extern "C" EMSCRIPTEN_KEEPALIVE void wg_publish_move(const char* token) {
    if (g_game) wg_publish_text("wgMoveJson", g_game->MoveJson(token ? token : "").c_str());
}

// slice copies the bytes out of the heap. A view would keep pointing into memory that can change
// or, when the heap grows, be detached.
EM_JS(void, wg_publish_bytes, (const unsigned char* bytes, int width, int height, int channels), {
    window['wgPixels'] = {'width': width, 'height': height, 'channels': channels,
                          'data': HEAPU8.slice(bytes, bytes + width * height * channels)};
});

// 0: the sprite atlas (RGBA, premultiplied), 1: the font's distance field (grey).
extern "C" EMSCRIPTEN_KEEPALIVE void wg_publish_pixels(int which) {
    // Before the assets are loaded nothing is published, and wgPixels stays as it was.
    const wg::ui::UiAssets* assets = g_game ? g_game->InterfaceAssets() : nullptr;
    if (!assets) return;
    if (which == 0) wg_publish_bytes(assets->sprites.Pixels().data(), assets->sprites.Width(), assets->sprites.Height(), 4);
    else wg_publish_bytes(assets->font.Pixels().data(), assets->font.Width(), assets->font.Height(), 1);
}

namespace wg::app {
namespace {

// 'b' gives 11; -1 marks a character that is not a hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%2B" becomes 2 * 16 + 11 = 43, a plus sign, while a bare '+' becomes a space, so the move R0+1
// has to be written R0%2B1 in the address. A '%' without two hex digits after it is kept as it
// stands.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

// "?level-number=3&dev-panel" gives "--level-number", "3", "--dev-panel". The text is split before
// it is unescaped, so an escaped '&' or '=' stays inside its value, and only the first '=' of a
// part separates name from value. Empty parts, as in "a&&b", are skipped, but "name=" still passes
// an empty value.
std::vector<std::string> WebGame::ArgsFromQuery(const std::string& query) {
    std::vector<std::string> args;
    size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(start, end - start);
        if (!part.empty()) {
            const size_t eq = part.find('=');
            args.push_back("--" + Unescape(part.substr(0, eq)));
            if (eq != std::string::npos) args.push_back(Unescape(part.substr(eq + 1)));
        }
        start = end + 1;
    }
    return args;
}

// Page script can call in from here on, before Start has made _app; the methods it reaches
// therefore check _app for null.
WebGame::WebGame() : _content(EmbeddedContentFiles()), _packed(EmbeddedPackedFiles()) { g_game = this; }

// The app goes first because it still plays sound and saves progress through the other two while
// it shuts down.
WebGame::~WebGame() {
    _app.reset();
    _audio.reset();
    _prefs.reset();
    if (g_game == this) g_game = nullptr;
}

bool WebGame::Start(const std::vector<std::string>& args) {
    AppOptions options;
    std::string error;
    if (!ParseAppOptions(args, options, error)) {
        // A bad address never stops the game: it starts as a plain visit would.
        Log::Warning("wobblegrid: the page address was ignored: " + error);
        options = AppOptions{};
    }
    _prefs = std::make_unique<StoragePrefsBackend>(_storage, StoragePrefsBackend::kDefaultPrefix);
    // GameApp only borrows these, and they are all members that outlive _app. Each store and
    // picture source must be supplied: the page's versions of the functions that would open them
    // return null, and GameApp::Start dereferences the result.
    AppBackends backends;
    backends.content = &_content;
    backends.packed = &_packed;
    backends.pictures = &_pictures;
    backends.prefs = _prefs.get();
    backends.haptics = &_haptics;
    backends.analyticsFile = false;
    backends.quitKeys = false;
    backends.checkShippedLevels = false;
    backends.markStartup = WebPage::MarkStartup;
    _app = std::make_unique<GameApp>(_platform, backends);
    if (_app->Start(options, "wobblegrid", error) != kExitOk) {
        WebPage::ShowFailure(error.find("WebGL2") != std::string::npos
                                 ? "This browser cannot show Wobblegrid: it gives the page no WebGL 2."
                                 : "Wobblegrid could not start: " + error);
        Log::Error("wobblegrid: " + error);
        return false;
    }
    // Browsers stop animation frames for a hidden page, so one frame is run at once to let the
    // game handle the events already waiting. It is set only after a successful start, when _app
    // is ready to step.
    _platform.onHidden = [this] { Frame(); };
    _contextGeneration = _platform.ContextGeneration();
    _running = true;
    return true;
}

// _inFrame keeps onHidden from entering Step again if it fires during a frame. While the graphics
// context is lost nothing is stepped, so the game stands still. Once Step returns false, _running
// turns every later call into a no-op.
void WebGame::Frame() {
    if (!_running || _inFrame) return;
    if (_platform.ContextLost()) return;
    _inFrame = true;
    // A new generation means the old GL objects died with their context, so they are made again
    // before Step draws with them.
    if (_platform.ContextGeneration() != _contextGeneration) {
        _contextGeneration = _platform.ContextGeneration();
        std::string error;
        if (!_app->RebuildRenderer(error)) Log::Error("wobblegrid: the restored graphics failed: " + error);
    }
    if (!_firstFrameShown) WebPage::MarkStartup("first animation frame");
    else if (!_audio) OpenSound();
    _running = _app->Step(_platform.Now());
    _inFrame = false;
    if (!_firstFrameShown) {
        _firstFrameShown = true;
        WebPage::FirstFrameDrawn();
    }
}

// Sound waits for the second frame: opening the device and making the sounds take a good part of
// start-up, the loading screen the first frame shows is silent, and the browser shows a frame only
// once its callback has returned. Kept out of line so that the browser compiles it only then.
// Browsers start sound only after a touch; emscripten's OpenAL resumes it on the first one.
[[gnu::noinline]] void WebGame::OpenSound() {
    // Kept even when Open fails: a non-null _audio is what stops Frame from trying again on every
    // frame.
    _audio = std::make_unique<OpenAlAudioBackend>();
    std::string warning;
    if (_audio->Open(warning)) AudioBackend::SetCurrent(_audio.get());
    else Log::Warning("wobblegrid: " + warning);
}

// The text "null" is valid JSON, so the page can parse the answer before the game exists too.
std::string WebGame::BoardJson() {
    if (!_app) return "null";
    sim::GameSession& session = _app->Session();
    Json out;
    out["state"] = session.State();
    const JellyBlocksController* board = session.Board();
    out["ready"] = board && board->IsReadyForSlide();
    out["loaded"] = session.Loaded(); // the loading screen has gone
    out["coins"] = session.Coins();
    out["prefs"] = session.Prefs();
    out["framebuffer"] = Json::MakeArray({_platform.FramebufferSize().x, _platform.FramebufferSize().y});
    out["frames"] = _app->FramesRun();
    return WriteJson(out, {.indent = -1, .sortKeys = true});
}

const ui::UiAssets* WebGame::InterfaceAssets() const { return _app ? _app->InterfaceAssets() : nullptr; }

// Works out where a pointer would press and where it would drag to for this move, without playing
// it. The tests stop at the first failure, so `error` comes from the step that failed; with no app
// neither step runs and the fallback text is used.
std::string WebGame::MoveJson(const std::string& token) {
    Json out;
    sim::Move move;
    std::string error;
    glm::vec2 press{0.0f}, target{0.0f};
    if (!_app || !sim::ParseMove(token, move, error) ||
        !sim::MoveDriver::PressAndTarget(_app->Session(), move, press, target, error)) {
        out["error"] = error.empty() ? std::string("the game is not running") : error;
        return WriteJson(out, {.indent = -1, .sortKeys = true});
    }
    out["press"] = Json::MakeArray({press.x, press.y});
    out["target"] = Json::MakeArray({target.x, target.y});
    return WriteJson(out, {.indent = -1, .sortKeys = true});
}

} // namespace wg::app
