/*
 * Turns a bottom-up RGBA frame into a PNG file. WritePng checks the size, flips the rows, has
 * stb_image_write encode into memory through AppendBytes, and only then opens the path, so a bad
 * size or a failed encode leaves an existing file alone. A failure while writing can leave a
 * partial file behind.
 */
#include "engine/gl/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

// A third-party C header: its own casts and conversions are not ours to fix, wherever it is
// staged from (the web build does not take it from the system folder).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wcast-qual"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace wg::gl {

namespace {

// The encoder's output callback. It appends, so the result is right however many pieces the data
// comes in.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp,
              std::string& error) {
    const std::string where = "screenshot '" + path.string() + "': ";
    // The signs are tested first, since a negative size would wrap to a huge value in the cast.
    // The exact match keeps the row copies below inside the buffer.
    if (width <= 0 || height <= 0 ||
        rgbaBottomUp.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        error = where + "the pixels do not match a " + std::to_string(width) + " x " + std::to_string(height) + " image";
        return false;
    }
    const size_t stride = static_cast<size_t>(width) * 4u;
    std::vector<uint8_t> topDown(rgbaBottomUp.size());
    // With 3 rows, output rows 0, 1, 2 come from input rows 2, 1, 0.
    for (size_t row = 0; row < static_cast<size_t>(height); ++row)
        std::memcpy(topDown.data() + row * stride, rgbaBottomUp.data() + (static_cast<size_t>(height) - 1 - row) * stride,
                    stride);
    std::vector<uint8_t> encoded;
    if (stbi_write_png_to_func(AppendBytes, &encoded, width, height, 4, topDown.data(), static_cast<int>(stride)) == 0) {
        error = where + "the image cannot be encoded";
        return false;
    }
    // Written here rather than by the encoder, so the reason of a failure reaches the caller.
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file == nullptr) {
        error = where + std::strerror(errno);
        return false;
    }
    const size_t written = std::fwrite(encoded.data(), 1, encoded.size(), file);
    // Flushing pushes the buffered bytes out, so that a full disk shows up while errno can still
    // be saved; fclose may change it.
    const bool flushed = std::fflush(file) == 0;
    const int savedErrno = errno;
    // Closed whatever happened before, so a failed write does not leak the handle.
    const bool closed = std::fclose(file) == 0;
    if (written != encoded.size() || !flushed || !closed) {
        // An errno of 0 would read as success in the message, so EIO stands in.
        error = where + std::strerror(savedErrno != 0 ? savedErrno : EIO);
        return false;
    }
    return true;
}

} // namespace wg::gl
