#include "engine/web/BrowserImageSource.h"

#include <cstdlib>

#include <emscripten/emscripten.h>

// The page's record of each picture is { file, image } or { file, error } (web/index.html). Texts
// come back in memory from malloc that the caller frees.
EM_JS(char*, wg_picture_text, (const char* text), {
    var size = lengthBytesUTF8(text) + 1;
    var p = _malloc(size);
    if (p) stringToUTF8(text, p, size);
    return p;
});

EM_JS(char*, wg_picture_file, (const char* path), {
    var p = (window['wgPictures'] || {})[UTF8ToString(path)];
    return wg_picture_text(p ? p['file'] : UTF8ToString(path));
});

// Null with the size and whether the page premultiplied it when the picture is ready, else why
// it is not.
EM_JS(char*, wg_picture_size, (const char* path, int* size), {
    var p = (window['wgPictures'] || {})[UTF8ToString(path)];
    if (!p) return wg_picture_text('the page has no such picture');
    if (!p['image']) return wg_picture_text(p['error'] || 'already handed over');
    HEAP32[size >> 2] = p['image']['width'];
    HEAP32[(size >> 2) + 1] = p['image']['height'];
    HEAP32[(size >> 2) + 2] = p['premultiplied'] ? 1 : 0;
    return 0;
});

// Grey takes the red of each pixel: the browser gives every picture as RGBA.
EM_JS(void, wg_picture_take, (const char* path, unsigned char* out, int channels), {
    var p = window['wgPictures'][UTF8ToString(path)];
    var rgba = p['image']['data'];
    if (channels == 4) HEAPU8.set(rgba, out);
    else for (var i = 0, n = rgba.length >> 2; i < n; i++) HEAPU8[out + i] = rgba[i << 2];
    p['image'] = null;
});

namespace wg {
namespace {

std::string TakeText(char* text) {
    std::string s = text ? text : "";
    free(text);
    return s;
}

} // namespace

bool BrowserImageSource::Read(std::string_view path, ui::PixelFormat format, ui::ImagePixels& out, std::string& error) const {
    const std::string name(path);
    int size[3] = {0, 0, 0};
    if (char* why = wg_picture_size(name.c_str(), size)) {
        error = Describe(path) + ": " + TakeText(why);
        return false;
    }
    const int channels = format == ui::PixelFormat::Grey ? 1 : 4;
    const size_t bytes = static_cast<size_t>(size[0]) * static_cast<size_t>(size[1]) * static_cast<size_t>(channels);
    // Filled by the page, then copied in one go: a vector's own resize would zero it byte by byte.
    auto* pixels = static_cast<unsigned char*>(malloc(bytes));
    if (!pixels) {
        error = Describe(path) + ": no memory for its pixels";
        return false;
    }
    wg_picture_take(name.c_str(), pixels, channels);
    out.width = size[0];
    out.height = size[1];
    out.bytes.assign(pixels, pixels + bytes);
    out.premultiplied = channels == 4 && size[2] != 0;
    free(pixels);
    return true;
}

std::string BrowserImageSource::Describe(std::string_view path) const { return TakeText(wg_picture_file(std::string(path).c_str())); }

} // namespace wg
