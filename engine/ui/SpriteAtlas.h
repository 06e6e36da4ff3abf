#pragma once
// The interface's pictures packed into one texture. The atlas is made at build time from the
// SVG sources in content/ui (tools/uiatlas); this reads its index (JSON) and its picture, as the
// platform's ImageSource decodes it.
//
// Index format:
//   { "image": "atlas.png", "width": 512, "height": 512,
//     "sprites": { "coin": { "rect": [x, y, w, h], "border": [left, bottom, right, top] } } }
// rect is in atlas pixels with y down from the top row; border is the unstretched margin of a
// sliced sprite in pixels (all 0 for a sprite that only scales).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/ImageSource.h"

namespace wg {
class ResourceStore;
}

namespace wg::ui {

struct Sprite {
    std::string name;
    glm::vec2 uvMin{0.0f}; // 0..1, row 0 at the top
    glm::vec2 uvMax{0.0f};
    glm::vec2 size{0.0f};   // pixels
    glm::vec4 border{0.0f}; // left, bottom, right, top, pixels
};

class SpriteAtlas {
public:
    // Reads `indexPath` from `store` and the picture it names (beside it) from `pictures`. False
    // with one line naming the file and the field (or the picture's problem).
    bool Load(const ResourceStore& store, std::string_view indexPath, const ImageSource& pictures, std::string& error);

    // nullptr when the atlas holds no sprite of that name.
    const Sprite* Find(std::string_view name) const;
    const std::vector<Sprite>& Sprites() const { return _sprites; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    // RGBA with alpha premultiplied (so filtering never bleeds a transparent pixel's colour in),
    // row 0 at the top.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

private:
    std::vector<Sprite> _sprites; // sorted by name
    std::vector<uint8_t> _pixels;
    int _width = 0;
    int _height = 0;
};

} // namespace wg::ui
