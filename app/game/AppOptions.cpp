/*
 * Turns the command line into an AppOptions, one argument at a time, and supplies the usage text.
 * Parsing works on a local copy that replaces the caller's options only when every argument was
 * accepted; the first bad one ends it with one line in `error`. Ranges are enforced here, so
 * GameApp can narrow, divide or replay the values without checking them again.
 */
#include "app/game/AppOptions.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "engine/core/TextFormat.h"

namespace wg::app {
namespace {

using TextFormat::Concat;

// The whole text must be a number: from_chars skips no spaces and takes no plus sign, and "12px"
// fails because `ptr` stops before `end`. Overflow is reported through `ec`. `out` may be written
// even when the result is false, so use it only after true.
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

} // namespace

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        auto value = [&] {
            // "--screenshot --frames 5" lost its path: "--frames" is not a file name.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = Concat("option ", a, " needs a value");
                return false;
            }
            // Moves `i` past the value, so the outer loop does not read it again as an option.
            v = args[++i];
            return true;
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line is still refused
            // instead of showing the usage.
            o.help = true;
        } else if (a == "--frames") {
            if (!value()) return false;
            if (!ParseWhole(v, 1, 100000000, n)) {
                error = Concat("--frames needs a whole number from 1, not \"", v, "\"");
                return false;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--level-number") {
            if (!value()) return false;
            if (!ParseWhole(v, 1, 1000000, n)) {
                error = Concat("--level-number needs a whole number from 1, not \"", v, "\"");
                return false;
            }
            o.levelNumber = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value()) return false;
            // Read as a signed number, so the largest seed is the top of long long and the cast to
            // unsigned cannot change it.
            if (!ParseWhole(v, 0, 9223372036854775807LL, n)) {
                error = Concat("--seed needs a whole number from 0, not \"", v, "\"");
                return false;
            }
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--frame-time") {
            if (!value()) return false;
            char* end = nullptr;
            const float f = std::strtof(v.c_str(), &end);
            // `end` still at the start means no number was read, and anything left after it, as in
            // "0.02s", is refused. strtof also accepts "inf" and "nan", hence the isfinite test.
            if (end == v.c_str() || *end != '\0' || !std::isfinite(f) || f <= 0.0f || f > 0.1f) {
                error = Concat("--frame-time needs seconds in (0, 0.1], not \"", v, "\"");
                return false;
            }
            o.frameTime = f;
        } else if (a == "--moves") {
            if (!value()) return false;
            if (!sim::ParseMoveList(v, o.moves, error)) return false;
        } else if (a == "--window-size") {
            if (!value()) return false;
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            // The npos test must come first, since the substr calls rely on a real position.
            // "1080x1920" splits into 1080 and 1920; a second "x" stays in the height text and
            // makes it fail.
            if (x == std::string::npos || !ParseWhole(v.substr(0, x), 64, 16384, w) ||
                !ParseWhole(v.substr(x + 1), 64, 16384, h)) {
                error = Concat("--window-size needs WIDTHxHEIGHT in pixels from 64 to 16384, not \"", v, "\"");
                return false;
            }
            o.windowSize = glm::ivec2(static_cast<int>(w), static_cast<int>(h));
        } else if (a == "--dev-panel") {
            o.devPanel = true;
        } else if (a == "--taps") {
            if (!value()) return false;
            size_t start = 0;
            while (start < v.size()) {
                // The last token has no space after it, so npos is cut to the text's length;
                // `start` then lands one past the end and the loop stops. Doubled spaces give
                // empty tokens, which are skipped.
                const size_t end = std::min(v.find(' ', start), v.size());
                const std::string token = v.substr(start, end - start);
                start = end + 1;
                if (token.empty()) continue;
                const bool named = token.find_first_not_of(
                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_/") == std::string::npos;
                long long frames = 0;
                const bool wait = token.rfind("wait:", 0) == 0 && ParseWhole(token.substr(5), 1, 600, frames);
                // A colon is outside the name characters, so key:D and wait:N need their own
                // tests. A slash at either end would leave an empty name that the search on screen
                // compares with object names. "wait:600" passes, "wait:0" and "wait:601" do not.
                if ((!named && token != "key:D" && !wait) || token.front() == '/' || token.back() == '/') {
                    error =
                        Concat("--taps: bad tap \"", token, "\" (an object name, Parent/Name, key:D or wait:FRAMES)");
                    return false;
                }
                // Appended, so a second --taps adds to the first.
                o.taps.push_back(token);
            }
            if (o.taps.empty()) {
                error = "--taps needs at least one tap";
                return false;
            }
        } else if (a == "--screenshot" || a == "--trace" || a == "--content") {
            if (!value()) return false;
            // An empty argument passes value(), which refuses only a missing one or one that
            // starts with "--".
            if (v.empty()) {
                error = Concat("option ", a, " needs a path, not an empty text");
                return false;
            }
            (a == "--screenshot" ? o.screenshot : a == "--trace" ? o.trace : o.contentDir) = v;
        } else {
            error = Concat("unknown option \"", a, "\" (see --help)");
            return false;
        }
    }
    out = std::move(o);
    return true;
}

std::string AppUsage() {
    return "usage: wobblegrid [--level-number N] [--seed S] [--content DIR] [--moves \"R0+1 C2-1 ...\"]\n"
           "                  [--frame-time SECONDS] [--frames N] [--screenshot FILE.png] [--trace FILE.json]\n"
           "                  [--taps \"Settings Sound/Switch key:D ...\"] [--dev-panel] [--window-size WxH]\n"
           "  Escape quits. Saved progress lives in $WOBBLEGRID_DATA_DIR, else $XDG_DATA_HOME/wobblegrid,\n"
           "  else ~/.local/share/wobblegrid.\n";
}

} // namespace wg::app
