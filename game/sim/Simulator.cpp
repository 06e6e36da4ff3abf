/*
 * Carries one simulator run from its arguments to an exit status. After parsing, help and --check
 * return early; otherwise a GameSession is booted and a MoveDriver plays the moves, with two hooks
 * feeding a TraceBuilder as the start and the moves settle. The JSON is written last, once the
 * session has finished and its save has succeeded, so a played run that fails leaves `out` empty.
 * Readable boards and messages of a played run go to `err` to keep `out` pure JSON.
 */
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


// The start of the level played headlessly: merges that never end would hold play before its
// first move for ever, which no look at the file alone can tell.
bool StartSettles(const std::string& file, const std::filesystem::path& contentRoot, const ResourceStore* content,
                  std::string& error) {
    // The seed and frame time stay at the session's defaults, not the command line's. Events are
    // off because nothing here takes them.
    SessionConfig config;
    config.contentRoot = contentRoot;
    config.contentStore = content;
    config.levelFile = file;
    config.recordEvents = false;
    GameSession session(config);
    return session.Start(error);
}

// Returns 2 when the file can't be read, gives no level or can't be started, 1 when the level has
// errors or its start doesn't settle, and 0 otherwise. Findings that aren't errors still give 0,
// but without the "clean" line.
int Check(const std::string& file, const std::filesystem::path& contentRoot, const ResourceStore* content,
          std::ostream& out, std::ostream& err) {
    std::string text, error;
    if (!ReadContentFile(file, text, error)) {
        err << "wobblegrid-sim: " << error << "\n";
        return 2;
    }
    const LevelLoadResult loaded = LevelLoader::FromText(text, file);
    const LevelCheckResult checked = LevelCheck::CheckLoaded(loaded);
    for (const std::string& line : checked.Lines()) out << line << "\n";
    // Tested after printing, so the findings are shown even when no level came out of the file.
    if (!loaded.level) return 2;
    if (checked.hasErrors) return 1;
    if (!StartSettles(file, contentRoot, content, error)) {
        // The two kinds of failure are told apart by the wording of the session's message.
        // Rewording it there would turn status 1 into 2.
        if (error.find("did not settle") == std::string::npos) {
            err << "wobblegrid-sim: " << error << "\n";
            return 2;
        }
        // The line below puts the file name in front again, so a prefix already there is cut: the
        // name plus two characters for ": ".
        if (error.starts_with(file + ": ")) error.erase(0, file.size() + 2);
        out << file << ": error: " << error << ": its merges never end, so play never reaches the first move\n";
        return 1;
    }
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
        // The result can be ignored because both literals are well-formed moves.
        ParseMove(token, m, ignored);
        o.moves.push_back(m);
    }
    return o;
}

} // namespace

// Help wins over --check, and --check over --demo.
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
    if (options.checkFile)
        return Check(*options.checkFile, content ? std::filesystem::path() : Resources::FindContentRoot(options.contentDir, argv0),
                     content, out, err);
    if (options.demo) {
        // Saved before the whole Options is replaced. The folder is all that --demo keeps from the
        // command line; a seed or moves given with it are dropped.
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
    // The hooks capture locals by reference, so they may run only while this call is active, as
    // they do inside Drive.
    hooks.onStarted = [&] {
        trace.Initial();
        if (options.printBoards) err << "initial\n" << session.BoardText();
    };
    hooks.onMovePlayed = [&](const Move& move) {
        // `step` refers to the entry held by the trace, so it is read here, before another Step
        // adds to that array.
        const Json& step = trace.Step(move);
        if (options.printBoards)
            err << move.token << "  moves left " << JsonNumberText(step["movesLeft"]) << "  " << step["outcome"].Text() << "\n"
                << session.BoardText();
    };
    MoveDriver driver(session, options.moves, ScriptStart::TapToStart, std::move(hooks));
    if (!session.Drive(driver, error)) {
        err << "wobblegrid-sim: " << error << "\n";
        return 2;
    }
    // The document is taken before the session is finished, and SaveFailed is asked only after
    // that.
    const Json document = trace.Finish();
    session.Finish();
    if (session.SaveFailed(error)) {
        err << "wobblegrid-sim: " << error << "\n";
        return 2;
    }
    out << TraceText(document);
    return 0;
}

} // namespace wg::sim
