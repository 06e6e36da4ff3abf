#pragma once
// PNG captures of a frame (tests, screenshots). Takes RGBA rows as GL reads them, bottom row
// first, and writes them the right way up.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace wg::gl {

// False with one line naming the path and the reason when the file cannot be written (missing
// folder, no permission, a size that does not match the pixels).
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp,
              std::string& error);

} // namespace wg::gl
