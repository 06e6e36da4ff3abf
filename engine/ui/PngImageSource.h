#pragma once
// The desktop's pictures: the PNG files of a store (the packed content), decoded with stb_image.
// Not built into the web page, whose browser decodes its pictures (engine/web).
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ImageSource.h"

namespace wg {
class ResourceStore;
}

namespace wg::ui {

class PngImageSource final : public ImageSource {
public:
    // `store` stays owned by the caller and must outlive this source.
    explicit PngImageSource(const ResourceStore& store) : _store(&store) {}
    bool Read(std::string_view path, PixelFormat format, ImagePixels& out, std::string& error) const override;
    std::string Describe(std::string_view path) const override;

private:
    const ResourceStore* _store;
};

// Decodes a PNG into rows of `channels` bytes a pixel (RGBA by default), top row first, and says
// how many channels the file itself has. False with a reason.
bool DecodePng(std::string_view png, std::vector<uint8_t>& pixels, int& width, int& height, std::string& error, int channels = 4,
               int* fileChannels = nullptr);

} // namespace wg::ui
