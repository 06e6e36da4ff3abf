#pragma once
// The interface's pictures as the browser decoded them. The page (web/index.html) fetches and
// decodes them while the program downloads and compiles, and holds the program's start until
// they are settled, so they are ready when start-up asks.
//   [x] a picture file (the font's distance field as WebP), read through the browser's decoder
//   [x] the sprite atlas drawn from its SVG sources, each sprite at its rect of the build's index
//   [x] a picture that failed (missing, undecodable) says which file and why
//   [ ] no check that a picture asked for in grey has no colour: the page's files are the build's
#include "engine/ui/ImageSource.h"

namespace wg {

class BrowserImageSource final : public ui::ImageSource {
public:
    // Each picture is handed over once: the page lets go of its copy.
    bool Read(std::string_view path, ui::PixelFormat format, ui::ImagePixels& out, std::string& error) const override;
    // The page's file for the picture (e.g. "ui/font.webp").
    std::string Describe(std::string_view path) const override;
};

} // namespace wg
