/*
 * Turns PNG bytes from the store into tightly packed pixels. Read fetches the file, DecodePng
 * converts it to the requested channel count, and Read then checks the file's own count, since the
 * conversion hides it.
 */
#include "engine/ui/PngImageSource.h"

#include "engine/core/Resources.h"

// The only stb library the page must not carry, so it is compiled here and not with the others.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace wg::ui {

bool DecodePng(std::string_view png, std::vector<uint8_t>& pixels, int& width, int& height, std::string& error, int channels,
               int* fileChannels) {
    // Keeps the cast of the size to int below in range.
    if (png.size() > static_cast<size_t>(1 << 30)) {
        error = "too large";
        return false;
    }
    int inFile = 0;
    // The result has the requested channels whatever the file holds; inFile receives the file's
    // own count.
    unsigned char* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()), static_cast<int>(png.size()),
                                                   &width, &height, &inFile, channels);
    if (!decoded) {
        error = std::string("not a readable PNG (") + stbi_failure_reason() + ")";
        return false;
    }
    // Copies out of stb's buffer, which is freed below. channels must be 1 to 4: with 0, stb keeps
    // the file's layout but this length becomes 0.
    pixels.assign(decoded,
                  decoded + static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(channels));
    if (fileChannels) *fileChannels = inFile;
    stbi_image_free(decoded);
    return true;
}

bool PngImageSource::Read(std::string_view path, PixelFormat format, ImagePixels& out, std::string& error) const {
    std::string png, reason;
    // A store failure passes its own message through; only decode reasons get the picture's name
    // in front.
    if (!_store->ReadText(path, png, error)) return false;
    const int channels = format == PixelFormat::Grey ? 1 : 4;
    int inFile = 0;
    if (!DecodePng(png, out.bytes, out.width, out.height, reason, channels, &inFile)) {
        error = Describe(path) + ": " + reason;
        return false;
    }
    // A grey picture asked for is a distance field or a mask: colour would be a wrong file.
    if (format == PixelFormat::Grey && inFile != 1) {
        // Grey with alpha counts as 2 and is refused too. The converted pixels are already in out,
        // so callers must go by the return value.
        error = Describe(path) + ": must be a grey picture (one channel), not " + std::to_string(inFile);
        return false;
    }
    return true;
}

std::string PngImageSource::Describe(std::string_view path) const { return _store->Describe(path); }

} // namespace wg::ui
