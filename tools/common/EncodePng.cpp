/*
 * Encodes raw pixels as a PNG held in a string, using stb's writer with zlib doing the
 * compression. The macros have to be defined before stb's header is included, since its
 * implementation is compiled right here with them.
 */
#include "tools/common/EncodePng.h"

#include <cstdlib>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <zlib.h>
namespace {
// The buffer comes from malloc because stb releases it with free. compressBound gives the
// worst-case size, which compress2 then replaces with the real one. Level 9 applies whatever
// quality stb passes.
unsigned char* ZlibCompress(unsigned char* data, int length, int* outLength, int) {
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out && compress2(out, &size, data, static_cast<uLong>(length), 9) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}
} // namespace
#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace wg::tools {
namespace {

void AppendBytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

std::string EncodePng(const std::vector<uint8_t>& pixels, int width, int height, int channels) {
    std::string png;
    // stb reads as many bytes as the dimensions imply, so a mismatched buffer is turned away
    // first: 2 x 2 RGBA needs exactly 16.
    if (pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels)) return png;
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, channels, pixels.data(), width * channels)) png.clear();
    return png;
}

} // namespace wg::tools
