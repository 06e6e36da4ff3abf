/*
 * Turns the simulator's arguments into an Options value, or into one line of error text.
 * ParseOptions walks the arguments once and hands a move list to ParseMoveList, which cuts it at
 * white space and gives the pieces to ParseMove. These three report failure as false with `error`
 * filled in, and ParseOptions then leaves the caller's Options as it was. Numbers are checked for
 * form and range only, not against a level or its board.
 */
#include "game/sim/SimOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/TextFormat.h"

namespace wg::sim {
namespace {

using TextFormat::Concat;

// Both bounds are inclusive. from_chars takes no leading space or plus sign, and the end check
// refuses trailing text such as "12x". `out` may already hold a number when the range test fails,
// so use it only after true.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && out >= min && out <= max;
}

} // namespace

// Appends to `out` without clearing it, so several lists add up, and moves before a bad token stay
// in it. Empty or blank text succeeds with no moves.
bool ParseMoveList(std::string_view text, std::vector<Move>& out, std::string& error) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(" \t\r\n\v\f", at);
        if (start == std::string_view::npos) break;
        // The last token has no white space after it, so find_first_of gives npos and min pulls
        // that back to the text's size. In "R0+1 C2-1" the tokens are 0 to 4 and 5 to 9.
        const size_t end = std::min(text.find_first_of(" \t\r\n\v\f", start), text.size());
        Move m;
        if (!ParseMove(std::string(text.substr(start, end - start)), m, error)) return false;
        out.push_back(m);
        at = end;
    }
    return true;
}

// Writes `out` only on success. "C2-1" has its sign at 2, so index is 2 and blocks is -1.
bool ParseMove(const std::string& token, Move& out, std::string& error) {
    auto bad = [&](const char* why) {
        error =
            Concat("bad move \"", token, "\": ", why, " (expected R<row>+<k>, R<row>-<k>, C<col>+<k> or C<col>-<k>)");
        return false;
    };
    // The shortest move is a letter, a digit, a sign and a digit.
    if (token.size() < 4) return bad("too short");
    Move m;
    m.token = token;
    if (token[0] == 'R') m.axis = Move::Axis::Row;
    else if (token[0] == 'C') m.axis = Move::Axis::Column;
    else return bad("must start with R or C");
    // The first sign splits the token. A second one, as in "R0+-1", lands in the distance, where
    // -1 is below the minimum of 1.
    const size_t sign = token.find_first_of("+-", 1);
    if (sign == std::string::npos) return bad("missing + or -");
    long long index = 0, blocks = 0;
    if (!ParseInt(token.substr(1, sign - 1), 0, 1000, index)) return bad("the line index is not a whole number from 0");
    if (!ParseInt(token.substr(sign + 1), 1, 1000, blocks)) return bad("the distance is not a whole number from 1");
    m.index = static_cast<int>(index);
    m.blocks = static_cast<int>(token[sign] == '+' ? blocks : -blocks);
    out = m;
    return true;
}

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument by advancing the loop's `i`, whatever that argument looks like,
        // so "--level --board" reads "--board" as the file name. `a` still refers to the option
        // itself afterwards.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = Concat("option ", a, " needs a value");
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--level") {
            if (!value(v)) return false;
            o.levelFile = v;
        } else if (a == "--level-number") {
            if (!value(v)) return false;
            long long n = 0;
            if (!ParseInt(v, 1, 1000000, n)) {
                error = Concat("--level-number needs a whole number from 1, not \"", v, "\"");
                return false;
            }
            o.levelNumber = static_cast<int>(n);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long s = 0;
            // The limit is the largest long long, so the cast to unsigned below can't change the
            // value.
            if (!ParseInt(v, 0, 9223372036854775807LL, s)) {
                error = Concat("--seed needs a whole number from 0, not \"", v, "\"");
                return false;
            }
            o.seed = static_cast<uint64_t>(s);
        } else if (a == "--prefs") {
            if (!value(v)) return false;
            o.prefsFile = v;
        } else if (a == "--content") {
            if (!value(v)) return false;
            o.contentDir = v;
        } else if (a == "--check") {
            if (!value(v)) return false;
            o.checkFile = v;
        } else if (a == "--frame-time") {
            if (!value(v)) return false;
            char* end = nullptr;
            const float f = std::strtof(v.c_str(), &end);
            // NaN compares false with both bounds, so isfinite is what refuses it. The error text
            // spells out kMinFrameTime and kMaxFrameTime by hand and must change with them.
            if (end == v.c_str() || *end != '\0' || !std::isfinite(f) || f < kMinFrameTime || f > kMaxFrameTime) {
                error = Concat("--frame-time needs seconds from 0.001 to 0.1, not \"", v, "\"");
                return false;
            }
            o.frameTime = f;
        } else if (a == "--moves") {
            if (!value(v)) return false;
            if (!ParseMoveList(v, o.moves, error)) return false;
        } else if (a == "--board") {
            o.printBoards = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else {
            error = Concat("unknown option \"", a, "\" (see --help)");
            return false;
        }
    }
    // Tested after the loop, so the order of the options doesn't matter. --content stays allowed,
    // since the check also plays the level's start.
    if (o.checkFile && (o.levelFile || !o.moves.empty())) {
        error = "--check takes only a level file";
        return false;
    }
    out = std::move(o);
    return true;
}

std::string Usage() {
    return "usage: wobblegrid-sim [--level FILE] [--level-number N] [--seed S] [--prefs FILE] [--content DIR]\n"
           "                      [--moves \"R0+1 C2-1 ...\"] [--frame-time SECONDS] [--board]\n"
           "       wobblegrid-sim --check FILE\n"
           "       wobblegrid-sim --demo [--content DIR]\n";
}

} // namespace wg::sim
