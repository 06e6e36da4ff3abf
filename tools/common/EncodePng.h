#pragma once
// PNG encoding for the build's content tools: deflate at zlib's best, about a third smaller than
// stb's own.
#include <cstdint>
#include <string>
#include <vector>

namespace wg::tools {

// `channels` bytes a pixel (1 grey, 4 RGBA), top row first. Empty when encoding failed.
std::string EncodePng(const std::vector<uint8_t>& pixels, int width, int height, int channels);

} // namespace wg::tools
