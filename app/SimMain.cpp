// wobblegrid-sim: plays the game headlessly through the same code as the game; see
// game/sim/SimOptions.h for the command line. The WebAssembly build (run under node) reads the
// content compiled into it, so it plays exactly what the web page ships.
#include <iostream>
#include <string>
#include <vector>

#include "game/sim/Simulator.h"
#if WG_EMBEDDED_CONTENT
#include "engine/core/EmbeddedResources.h"
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
#if WG_EMBEDDED_CONTENT
        const wg::EmbeddedResourceStore content(wg::EmbeddedContentFiles());
        return wg::sim::RunSimulator(args, argv[0], std::cout, std::cerr, &content);
#else
        return wg::sim::RunSimulator(args, argv[0], std::cout, std::cerr);
#endif
    } catch (const std::exception& e) {
        std::cerr << "wobblegrid-sim: " << e.what() << "\n";
        return 2;
    }
}
