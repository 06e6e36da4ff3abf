#pragma once
// The pixels of the interface's pictures, from whichever decoder the platform has: the desktop
// decodes the packed content's PNG files (PngImageSource), a web page has the browser decode its
// own copies while the program downloads (engine/web/BrowserImageSource). The atlas and font
// loaders read their pictures through this, so they never see how a picture was stored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wg::ui {

enum class PixelFormat {
    Grey, // one byte a pixel
    Rgba, // four bytes a pixel, alpha straight unless the source says premultiplied
};

struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes; // rows top first, no padding between them
    // Rgba whose colour is already multiplied by its alpha, rounded as (c * a + 127) / 255: a
    // browser's page does it faster than the program's first run of the loop.
    bool premultiplied = false;
};

class ImageSource {
public:
    virtual ~ImageSource() = default;
    // The pixels of the picture at `path` (as a packed content index names it) in `format`. A
    // source that can tell refuses a colour picture asked for in Grey. False with one line that
    // names the picture (Describe) and the reason.
    virtual bool Read(std::string_view path, PixelFormat format, ImagePixels& out, std::string& error) const = 0;
    // How the source names the picture at `path` in messages (the file it is read from).
    virtual std::string Describe(std::string_view path) const = 0;
};

} // namespace wg::ui
