#pragma once
// wobblegrid-sim's whole run: options in, one JSON document out, an exit status.
#include <iosfwd>
#include <string>
#include <vector>

namespace wg {
class ResourceStore;
}

namespace wg::sim {

// 0: played (any outcome) or --check found the level clean; 1: --check found errors;
// 2: bad input (one line on stderr, nothing on stdout).
// `content`, when given, serves the shipped content instead of a folder (the web build's compiled-in
// copy); --content is then ignored.
int RunSimulator(const std::vector<std::string>& args, const char* argv0, std::ostream& out, std::ostream& err,
                 const ResourceStore* content = nullptr);

} // namespace wg::sim
