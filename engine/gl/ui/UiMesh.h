#pragma once
// The vertex stream of one interface frame, built without GL: every visible graphic of every
// screen canvas in draw order, as indexed triangles in screen pixels (origin lower-left, y up).
// Kept between frames, so a steady frame reuses its buffers and allocates nothing.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/TextLayout.h"

namespace wg {
class World;
}

namespace wg::ui {
class Canvas;
class Graphic;
class Image;
class Text;
struct Sprite;
struct UiAssets;
} // namespace wg::ui

namespace wg {

enum class UiVertexMode : uint8_t { Sprite = 0, Glyph = 1, Solid = 2 };

struct UiVertex {
    glm::vec2 position{0.0f}; // screen pixels
    glm::vec2 uv{0.0f};
    uint8_t color[4]{};        // straight RGBA
    uint8_t outline[4]{};      // glyphs: outline colour
    // mode, glyph edge threshold (x/255), outline width in distance units (x/510), unused
    uint8_t params[4]{};
};
static_assert(sizeof(UiVertex) == 28);

class UiMesh {
public:
    // Rebuilds the stream from the world's enabled root canvases.
    void Build(const World& world, const ui::UiAssets& assets);
    const std::vector<UiVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    int Quads() const { return _quads; }
    // Sprite names asked for this frame that the atlas lacks (each drawn as a plain rectangle).
    int MissingSprites() const { return _missingSprites; }

private:
    void AddImage(const ui::Image& image, const ui::UiAssets& assets, float alpha);
    void AddText(const ui::Text& text, const ui::UiAssets& assets, float alpha);
    void AddQuad(const glm::mat4& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const UiVertex& style,
                 float slant = 0.0f, float slantBaseline = 0.0f);
    void AddSliced(const glm::mat4& m, glm::vec2 min, glm::vec2 max, const ui::Sprite& sprite, const UiVertex& style);
    void AddFilled(const ui::Image& image, const glm::mat4& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                   const UiVertex& style);
    void AddFan(const glm::mat4& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec2 centre,
                float startDegrees, float sweepDegrees, const UiVertex& style);

    std::vector<UiVertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<ui::Graphic*> _graphics;
    std::vector<ui::Canvas*> _canvases;
    ui::TextLayout _layout;
    int _quads = 0;
    int _missingSprites = 0;
};

} // namespace wg
