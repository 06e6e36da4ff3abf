// wobblegrid-sim: plays the game headlessly. For now it runs the engine's start-up and a second of
// frames and says what it did.
#include <cstdio>
#include <cstring>

#include "engine/core/World.h"

int main(int argc, char** argv) {
    bool demo = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--demo") == 0) demo = true;
    wg::World world;
    for (int i = 0; i < 60; ++i) world.StepFrame(1.0f / 60.0f);
    std::fprintf(stderr, "wobblegrid-sim: headless engine ran %lld frames (%.2f s of game time)%s\n",
                 static_cast<long long>(world.Time().frameCount), world.Time().time, demo ? " [demo]" : "");
    return 0;
}
