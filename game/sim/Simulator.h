#pragma once
// wobblegrid-sim's whole run: options in, one JSON document out, an exit status.
#include <iosfwd>
#include <string>
#include <vector>

namespace wg::sim {

// 0: played (any outcome) or --check found the level clean; 1: --check found errors;
// 2: bad input (one line on stderr, nothing on stdout).
int RunSimulator(const std::vector<std::string>& args, const char* argv0, std::ostream& out, std::ostream& err);

} // namespace wg::sim
