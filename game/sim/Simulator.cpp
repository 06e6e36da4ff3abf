#include "game/sim/Simulator.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "game/sim/GameSession.h"
#include "game/sim/MoveDriver.h"
#include "game/sim/TraceBuilder.h"
#include "game/sim/SimOptions.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/flow/LevelCheck.h"
#include "game/flow/LevelLoader.h"

namespace wg::sim {
namespace {

using Json = nlohmann::json;

int Check(const std::string& file, std::ostream& out, std::ostream& err) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "wobblegrid-sim: " << file << ": cannot be read\n";
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const LevelLoadResult loaded = LevelLoader::FromText(text.str(), file);
    const LevelCheckResult checked = LevelCheck::CheckLoaded(loaded);
    for (const std::string& line : checked.Lines()) out << line << "\n";
    if (!loaded.level) return 2;
    if (checked.hasErrors) return 1;
    if (checked.findings.empty()) out << file << ": clean\n";
    return 0;
}

// The demonstration `make play` runs until the game has a window: the first level, won with the
// moves its level test plays.
Options DemoOptions() {
    Options o;
    o.printBoards = true;
    for (const char* token : {"R0+1", "R0+1"}) {
        Move m;
        std::string ignored;
        ParseMove(token, m, ignored);
        o.moves.push_back(m);
    }
    return o;
}

} // namespace

int RunSimulator(const std::vector<std::string>& args, const char* argv0, std::ostream& out, std::ostream& err,
                 const ResourceStore* content) {
    Options options;
    std::string error;
    if (!ParseOptions(args, options, error)) {
        err << "wobblegrid-sim: " << error << "\n";
        return 2;
    }
    if (options.help) {
        err << Usage();
        return 0;
    }
    if (options.checkFile) return Check(*options.checkFile, out, err);
    if (options.demo) {
        const auto contentDir = options.contentDir;
        options = DemoOptions();
        options.contentDir = contentDir;
    }

    SessionConfig config;
    config.seed = options.seed;
    config.frameTime = options.frameTime;
    config.contentStore = content;
    if (!content) config.contentRoot = Resources::FindContentRoot(options.contentDir, argv0);
    if (options.prefsFile) config.prefsFile = *options.prefsFile;
    if (options.levelFile) config.levelFile = *options.levelFile;
    config.levelNumber = options.levelNumber;

    GameSession session(config);
    if (!session.Boot(error)) {
        err << "wobblegrid-sim: " << error << "\n";
        return 2;
    }
    TraceBuilder trace(session);
    MoveDriver::Hooks hooks;
    hooks.onStarted = [&] {
        trace.Initial();
        if (options.printBoards) err << "initial\n" << session.BoardText();
    };
    hooks.onMovePlayed = [&](const Move& move) {
        const Json& step = trace.Step(move);
        if (options.printBoards)
            err << move.token << "  moves left " << step["movesLeft"] << "  " << step["outcome"].get<std::string>() << "\n"
                << session.BoardText();
    };
    MoveDriver driver(session, options.moves, ScriptStart::TapToStart, std::move(hooks));
    if (!session.Drive(driver, error)) {
        err << "wobblegrid-sim: " << error << "\n";
        return 2;
    }
    const Json document = trace.Finish();
    session.Finish();
    out << document.dump(1) << "\n";
    return 0;
}

} // namespace wg::sim
