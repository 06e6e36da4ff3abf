// wobblegrid: the game in a desktop window; see app/game/AppOptions.h for the command line.
// This file is the one place that owns the frame loop: the desktop runs it here, and a web build
// hands GameApp::Step to the browser's animation frames instead.
#include <iostream>
#include <string>
#include <vector>

#include "app/game/GameApp.h"
#include "engine/desktop/DesktopPlatform.h"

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
        wg::DesktopPlatform platform;
        GameApp app(platform);
        if (const int status = app.Start(options, argv[0], error); status != kExitOk) {
            std::cerr << "wobblegrid: " << error << "\n";
            return status;
        }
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
