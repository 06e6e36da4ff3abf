#pragma once
// Where the desktop game keeps the player's data: $WOBBLEGRID_DATA_DIR, else
// $XDG_DATA_HOME/wobblegrid, else ~/.local/share/wobblegrid. The values are taken as paths, never
// expanded or quoted; an empty variable counts as unset, and a relative XDG_DATA_HOME is ignored
// as the XDG rules ask.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/FunctionRef.h"

namespace wg {

using EnvLookup = FunctionRef<std::optional<std::string>(const char* name)>;

std::filesystem::path ResolveDataDir();
// The same rules over any environment (tests).
std::filesystem::path ResolveDataDirFrom(EnvLookup env);

} // namespace wg
