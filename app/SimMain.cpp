// wobblegrid-sim: plays the game headlessly through the same code as the game; see
// game/sim/SimOptions.h for the command line.
#include <iostream>
#include <string>
#include <vector>

#include "game/sim/Simulator.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        return wg::sim::RunSimulator(args, argv[0], std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "wobblegrid-sim: " << e.what() << "\n";
        return 2;
    }
}
