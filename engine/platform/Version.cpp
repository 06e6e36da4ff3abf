/*
 * Builds the version text from a fixed name and WG_VERSION.
 */
#include <string>

#include "engine/platform/Platform.h"

namespace wg {

std::string VersionText() { return std::string("Wobblegrid ") + WG_VERSION; }

} // namespace wg
