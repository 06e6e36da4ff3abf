// wobblegrid: the game; see app/game/AppOptions.h for the command line. This file is the one
// place that owns the frame loop and the one place that tells desktop from web: the desktop runs
// the loop here, the web hands each frame to the browser's animation frames.
#include <iostream>
#include <string>
#include <vector>

#include "app/game/GameApp.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

#include "app/web/WebGame.h"
#include "engine/web/WebPage.h"

EM_JS(char*, wg_page_query, (), {
    var q = String(location.search || "");
    var size = lengthBytesUTF8(q) + 1;
    var p = _malloc(size);
    stringToUTF8(q, p, size);
    return p;
});
#else
#include "engine/desktop/DesktopPlatform.h"
#include "engine/openal/OpenAlAudioBackend.h"
#endif

#if defined(__EMSCRIPTEN__)
int main() {
    // Lives as long as the page: main returns while the browser keeps calling Frame.
    static wg::app::WebGame game;
    char* query = wg_page_query();
    const std::vector<std::string> args = wg::app::WebGame::ArgsFromQuery(query ? query : "");
    free(query);
    if (!game.Start(args)) return 1;
    wg::WebPage::RunFrames([](void* g) { static_cast<wg::app::WebGame*>(g)->Frame(); }, &game);
    return 0;
}
#else
int main(int argc, char** argv) {
    using namespace wg::app;
    const std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions options;
    std::string error;
    if (!ParseAppOptions(args, options, error)) {
        std::cerr << "wobblegrid: " << error << "\n";
        return kExitBadInput;
    }
    if (options.help) {
        std::cout << AppUsage();
        return kExitOk;
    }
    try {
        // Declared before the game so that it outlives every source that plays on it.
        wg::OpenAlAudioBackend audio;
        wg::DesktopPlatform platform;
        GameApp app(platform);
        if (const int status = app.Start(options, argv[0], error); status != kExitOk) {
            std::cerr << "wobblegrid: " << error << "\n";
            return status;
        }
        // Before the first frame; a machine without a sound device plays silent after one line.
        std::string warning;
        if (audio.Open(warning)) wg::AudioBackend::SetCurrent(&audio);
        else std::cerr << "wobblegrid: " << warning << "\n";
        while (app.Step(platform.Now())) {
        }
        const int status = app.Finish(error);
        if (status != kExitOk) std::cerr << "wobblegrid: " << error << "\n";
        return status;
    } catch (const std::exception& e) {
        std::cerr << "wobblegrid: " << e.what() << "\n";
        return kExitNoWindow;
    }
}
#endif
