/*
 * Rebuilds a list of vertices and 32-bit indices from the canvases of a world, flattening images
 * and text into coloured, textured triangles. Each build starts empty, walks the root canvases and
 * their graphics in the order they are handed over, and appends, so index order follows that walk.
 * An image becomes a plain quad, a nine-slice grid or a partial fill; text is laid out first and
 * then emitted glyph by glyph, shadow before face. Positions leave here already multiplied by the
 * element's local-to-world matrix, and the per-vertex mode byte tells solid, sprite and glyph
 * triangles apart, so they share the same buffers.
 */
#include "engine/gl/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextEffect.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiRaycaster.h"

namespace wg {
namespace {

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void SetColor(uint8_t (&out)[4], glm::vec4 c) {
    out[0] = Byte(c.x);
    out[1] = Byte(c.y);
    out[2] = Byte(c.z);
    out[3] = Byte(c.w);
}

// Takes the point at z = 0 and drops the resulting z and w, so the mesh is flat and a perspective
// matrix would not be divided through.
glm::vec2 Apply(const glm::mat4& m, glm::vec2 p) {
    const glm::vec4 w = m * glm::vec4(p.x, p.y, 0.0f, 1.0f);
    return {w.x, w.y};
}

// The glyph edge sits where the distance atlas holds 128; bold moves it outwards.
constexpr float kEdge = 128.0f / 255.0f;
// In the same 0 to 1 units as kEdge: a bold glyph's threshold is about 0.502 - 0.07 = 0.432,
// stored as byte 110 instead of 128.
constexpr float kBoldShift = 0.07f;

// Treats a disabled or inactive component as absent, so callers need just a null test to decide
// whether an effect applies.
template <class T>
const T* Find(const GameObject& o) {
    const T* c = o.GetComponent<T>();
    return c && c->IsActiveAndEnabled() ? c : nullptr;
}

} // namespace

void UiMesh::Build(const World& world, const ui::UiAssets& assets) {
    _vertices.clear();
    _indices.clear();
    _quads = 0;
    _missingSprites = 0;
    // _canvases, _graphics and _layout are members used as scratch space, so a Build overwrites
    // what the previous one left in them.
    ui::Canvas::RootCanvases(world, _canvases);
    for (ui::Canvas* canvas : _canvases) {
        // Comes before the graphics are collected and their rectangles read, so that a changed
        // screen size is taken into account in this build.
        canvas->RefreshIfScreenChanged();
        ui::UiRaycaster::CollectGraphics(*canvas, _graphics);
        for (const ui::Graphic* g : _graphics) {
            const float alpha = g->EffectiveAlpha();
            // Written as a negated comparison so a NaN alpha is skipped too. The rectangle test
            // here is what lets AddImage and AddText dereference GetRectTransform without
            // checking.
            if (!(alpha > 0.0f) || !g->GetRectTransform()) continue;
            if (const auto* image = dynamic_cast<const ui::Image*>(g)) AddImage(*image, assets, alpha);
            else if (const auto* text = dynamic_cast<const ui::Text*>(g)) AddText(*text, assets, alpha);
        }
    }
}

// Appends four vertices and two triangles, copying colour and params from style and filling in
// position and uv. min and max are in the element's local space; the matrix is applied last, after
// any slant.
void UiMesh::AddQuad(const glm::mat4& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                     const UiVertex& style, float slant, float slantBaseline) {
    // Empty, inverted or NaN rectangles add nothing and are not counted. AddSliced relies on this
    // to drop the cells of a zero-width border.
    if (!(max.x > min.x) || !(max.y > min.y)) return;
    const auto base = static_cast<uint32_t>(_vertices.size());
    // uv rows run down the atlas while y runs up the screen.
    const glm::vec2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    const glm::vec2 uvs[4] = {{uvMin.x, uvMax.y}, {uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}};
    for (int k = 0; k < 4; ++k) {
        UiVertex v = style;
        glm::vec2 p = corners[k];
        // Shears around the baseline: with slant 0.2 a point 10 units above it moves 2 to the
        // right, one 5 below moves 1 to the left, and points on it stay put.
        p.x += slant * (p.y - slantBaseline);
        v.position = Apply(m, p);
        v.uv = uvs[k];
        _vertices.push_back(v);
    }
    // Corners run bottom-left, top-left, top-right, bottom-right, which is clockwise with y up.
    // Fans swept anticlockwise wind the other way, so the two cannot share one face-culling
    // setting.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) _indices.push_back(base + i);
    ++_quads;
}

void UiMesh::AddSliced(const glm::mat4& m, glm::vec2 min, glm::vec2 max, const ui::Sprite& sprite, const UiVertex& style) {
    // Borders shrink together when the rectangle is smaller than both of them.
    glm::vec4 b = sprite.border; // left, bottom, right, top
    const glm::vec2 size = max - min;
    const float sx = b.x + b.z > size.x && b.x + b.z > 0.0f ? size.x / (b.x + b.z) : 1.0f;
    const float sy = b.y + b.w > size.y && b.y + b.w > 0.0f ? size.y / (b.y + b.w) : 1.0f;
    // One factor for both axes keeps the corners' proportions. With left and right borders of 30
    // in a width of 40, sx is 2/3, so each is drawn 20 wide and the top and bottom borders shrink
    // by at least as much.
    const float s = std::min(sx, sy);
    const float xs[4] = {min.x, min.x + b.x * s, max.x - b.z * s, max.x};
    const float ys[4] = {min.y, min.y + b.y * s, max.y - b.w * s, max.y};
    const glm::vec2 uvSize = sprite.uvMax - sprite.uvMin;
    // Texture cuts use the unscaled borders, so a shrunken border still shows its whole strip of
    // the picture, just smaller.
    const float us[4] = {sprite.uvMin.x, sprite.uvMin.x + uvSize.x * b.x / sprite.size.x,
                         sprite.uvMax.x - uvSize.x * b.z / sprite.size.x, sprite.uvMax.x};
    // v runs down: the bottom border is at the bottom of the picture (uvMax.y).
    const float vs[4] = {sprite.uvMax.y, sprite.uvMax.y - uvSize.y * b.y / sprite.size.y,
                         sprite.uvMin.y + uvSize.y * b.w / sprite.size.y, sprite.uvMin.y};
    // Rows go bottom to top while v falls, so the cell's upper edge, vs[row + 1], is passed as the
    // smaller v.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            AddQuad(m, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row + 1]}, {us[col + 1], vs[row]}, style);
}

// Covers the part of the rectangle seen from centre within the sweep. Angles are in degrees, 0 to
// the right and 90 up; a negative sweep runs clockwise. The centre may lie inside, on an edge or
// on a corner.
void UiMesh::AddFan(const glm::mat4& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec2 centre,
                    float startDegrees, float sweepDegrees, const UiVertex& style) {
    if (std::abs(sweepDegrees) < 1e-3f) return;
    auto uvAt = [&](glm::vec2 p) {
        const glm::vec2 t = (p - min) / (max - min);
        return glm::vec2(uvMin.x + (uvMax.x - uvMin.x) * t.x, uvMax.y - (uvMax.y - uvMin.y) * t.y);
    };
    // The point where a ray from the centre at `degrees` leaves the rectangle.
    auto edgeAt = [&](float degrees) {
        const float r = glm::radians(degrees);
        const glm::vec2 d{std::cos(r), std::sin(r)};
        // The nearest side hit wins. d has unit length, so at least one component passes the 1e-6
        // test and replaces this start value. The same threshold ignores the tiny sine left by
        // angles such as 180, which would otherwise give t = 0 when the centre sits on an edge.
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (max.x - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, (min.x - centre.x) / d.x);
        if (d.y > 1e-6f) t = std::min(t, (max.y - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, (min.y - centre.y) / d.y);
        return centre + d * t;
    };
    auto push = [&](glm::vec2 p) {
        UiVertex v = style;
        v.position = Apply(m, p);
        v.uv = uvAt(p);
        _vertices.push_back(v);
        return static_cast<uint32_t>(_vertices.size() - 1);
    };
    const uint32_t c = push(centre);
    // Steps of at most 45 degrees, so every corner the sweep passes lies on a step's end.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(sweepDegrees) / 45.0f - 1e-4f)));
    uint32_t previous = push(edgeAt(startDegrees));
    for (int k = 1; k <= steps; ++k) {
        const float a0 = startDegrees + sweepDegrees * static_cast<float>(k - 1) / static_cast<float>(steps);
        const float a1 = startDegrees + sweepDegrees * static_cast<float>(k) / static_cast<float>(steps);
        // A corner inside this step is added so the fan follows the rectangle's outline.
        for (float corner = -135.0f; corner <= 180.0f; corner += 90.0f) {
            const glm::vec2 cp = corner == -135.0f ? glm::vec2(min.x, min.y)
                                 : corner == -45.0f ? glm::vec2(max.x, min.y)
                                 : corner == 45.0f  ? glm::vec2(max.x, max.y)
                                                    : glm::vec2(min.x, max.y);
            // Uses the corner's real angle from the centre, since it is 45 degrees off an axis
            // just for a square seen from its middle.
            float ca = glm::degrees(std::atan2(cp.y - centre.y, cp.x - centre.x));
            auto inside = [&](float a) {
                const float lo = std::min(a0, a1), hi = std::max(a0, a1);
                // atan2 answers within -180 to 180 but a sweep can run past that: from 180 to 540,
                // a corner at 45 is matched as 405. The margins leave out corners on a step's end,
                // which edgeAt already supplies.
                for (float w = -720.0f; w <= 720.0f; w += 360.0f)
                    if (a + w > lo + 1e-3f && a + w < hi - 1e-3f) return true;
                return false;
            };
            if (inside(ca)) {
                const uint32_t corner_i = push(cp);
                for (uint32_t i : {c, previous, corner_i}) _indices.push_back(i);
                previous = corner_i;
            }
        }
        const uint32_t next = push(edgeAt(a1));
        for (uint32_t i : {c, previous, next}) _indices.push_back(i);
        previous = next;
    }
    // A whole fan counts as one quad however many triangles it took, so this counter cannot be
    // used to derive the index count.
    ++_quads;
}

void UiMesh::AddFilled(const ui::Image& image, const glm::mat4& m, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin,
                       glm::vec2 uvMax, const UiVertex& style) {
    const float f = image.FillAmount();
    if (f <= 0.0f) return;
    const bool fromEnd = image.fillOrigin == 1;
    switch (image.fillMethod) {
    case ui::FillMethod::Horizontal: {
        // Shrinks the uv range by the same fraction, so the picture is revealed rather than
        // squeezed: 200 wide at 0.25 draws 50 units with a quarter of the texture.
        const float w = (max.x - min.x) * f, uw = (uvMax.x - uvMin.x) * f;
        if (fromEnd) AddQuad(m, {max.x - w, min.y}, max, {uvMax.x - uw, uvMin.y}, uvMax, style);
        else AddQuad(m, min, {min.x + w, max.y}, uvMin, {uvMin.x + uw, uvMax.y}, style);
        return;
    }
    case ui::FillMethod::Vertical: {
        const float h = (max.y - min.y) * f, uh = (uvMax.y - uvMin.y) * f;
        // uv rows run down: the bottom of the picture is at uvMax.y.
        if (fromEnd) AddQuad(m, {min.x, max.y - h}, max, uvMin, {uvMax.x, uvMin.y + uh}, style);
        else AddQuad(m, min, {max.x, min.y + h}, {uvMin.x, uvMax.y - uh}, uvMax, style);
        return;
    }
    default: break;
    }
    // A full radial fill is the plain rectangle, so it takes four vertices instead of a fan.
    if (f >= 1.0f) {
        AddQuad(m, min, max, uvMin, uvMax, style);
        return;
    }
    const float sign = image.fillClockwise ? -1.0f : 1.0f;
    const glm::vec2 mid = (min + max) * 0.5f;
    const int o = std::clamp(image.fillOrigin, 0, 3);
    if (image.fillMethod == ui::FillMethod::Radial360) {
        static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
        AddFan(m, min, max, uvMin, uvMax, mid, kStart[o], sign * 360.0f * f, style);
    } else if (image.fillMethod == ui::FillMethod::Radial180) {
        // Centred on the middle of the origin edge, sweeping across the picture.
        static constexpr glm::vec2 kEdges[4] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
        static constexpr float kStart[4] = {180.0f, 90.0f, 0.0f, -90.0f};
        const glm::vec2 c = min + (max - min) * kEdges[o];
        // kStart holds the clockwise start; the other direction begins at the opposite end of the
        // half turn. From the bottom edge, clockwise at 0.5 goes from 180 to 90, anticlockwise
        // from 360 to 450.
        const float start = image.fillClockwise ? kStart[o] : kStart[o] + 180.0f;
        AddFan(m, min, max, uvMin, uvMax, c, start, sign * 180.0f * f, style);
    } else {
        // Origins run bottom-left, top-left, top-right, bottom-right. From the bottom-left,
        // clockwise starts at 90 and heads to 0; anticlockwise starts at 0 and heads to 90.
        static constexpr glm::vec2 kCorners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        static constexpr float kStart[4] = {90.0f, 0.0f, -90.0f, 180.0f};
        const glm::vec2 c = min + (max - min) * kCorners[o];
        const float start = image.fillClockwise ? kStart[o] : kStart[o] - 90.0f;
        AddFan(m, min, max, uvMin, uvMax, c, start, sign * 90.0f * f, style);
    }
}

void UiMesh::AddImage(const ui::Image& image, const ui::UiAssets& assets, float alpha) {
    const ui::RectTransform& rt = *image.GetRectTransform();
    const glm::mat4 m = rt.transform().LocalToWorldMatrix();
    const ui::Rect r = rt.GetRect();
    glm::vec2 min = r.min, max = r.Max();
    UiVertex style;
    glm::vec4 c = image.color;
    // The effective alpha replaces the colour's own alpha; it is not multiplied in.
    c.w = alpha;
    SetColor(style.color, c);
    const ui::Sprite* sprite = image.spriteName.empty() ? nullptr : assets.sprites.Find(image.spriteName);
    // A name that is not found is counted, and the image is still drawn as a solid rectangle, like
    // one with no name.
    if (!image.spriteName.empty() && !sprite) ++_missingSprites;
    if (!sprite) {
        style.params[0] = static_cast<uint8_t>(UiVertexMode::Solid);
        if (image.type == ui::ImageType::Filled) AddFilled(image, m, min, max, {0, 0}, {1, 1}, style);
        else AddQuad(m, min, max, {0, 0}, {1, 1}, style);
        return;
    }
    style.params[0] = static_cast<uint8_t>(UiVertexMode::Sprite);
    if (image.preserveAspect && image.type != ui::ImageType::Sliced && sprite->size.y > 0.0f) {
        const float aspect = sprite->size.x / sprite->size.y;
        const glm::vec2 size = max - min;
        glm::vec2 fit = size;
        // Fits the sprite inside the rectangle, centred: a 100 by 50 sprite (aspect 2) in 300 by
        // 100 is cut to 200 by 100, and in 100 by 100 to 100 by 50.
        if (size.x / std::max(size.y, 1e-6f) > aspect) fit.x = size.y * aspect;
        else fit.y = size.x / aspect;
        const glm::vec2 centre = (min + max) * 0.5f;
        min = centre - fit * 0.5f;
        max = centre + fit * 0.5f;
    }
    const bool hasBorder = sprite->border != glm::vec4(0.0f);
    // Tiled shares the nine-slice path. Without a border, both types fall through to a single
    // stretched quad.
    if ((image.type == ui::ImageType::Sliced || image.type == ui::ImageType::Tiled) && hasBorder)
        AddSliced(m, min, max, *sprite, style);
    else if (image.type == ui::ImageType::Filled)
        AddFilled(image, m, min, max, sprite->uvMin, sprite->uvMax, style);
    else
        AddQuad(m, min, max, sprite->uvMin, sprite->uvMax, style);
}

void UiMesh::AddText(const ui::Text& text, const ui::UiAssets& assets, float alpha) {
    if (text.text.empty()) return;
    const ui::RectTransform& rt = *text.GetRectTransform();
    const glm::mat4 m = rt.transform().LocalToWorldMatrix();
    ui::TextLayoutInput in;
    in.text = text.text;
    in.fontSize = static_cast<float>(text.fontSize);
    in.richText = text.richText;
    in.lineSpacing = text.lineSpacing;
    in.alignment = text.alignment;
    in.rect = rt.GetRect();
    in.color = glm::vec4(text.color.x, text.color.y, text.color.z, alpha);
    _layout.Build(assets.font, in);
    const GameObject& o = text.gameObject();
    const ui::Outline* outline = Find<ui::Outline>(o);
    const ui::Shadow* shadow = Find<ui::Shadow>(o);
    const float spread = std::max(assets.font.Spread(), 1e-6f);
    // Outline thickness in distance units: the field falls from the edge (0.5) to 0 over the spread.
    auto outlineUnits = [&](float fontSize) {
        if (!outline) return 0.0f;
        // Distance over font size over spread, halved: 2 units at size 40 with a spread of 0.125
        // gives 0.2. The cap of 0.4 stays short of 0.5, where the field has run out.
        return std::clamp(outline->effectDistance / std::max(fontSize, 1e-3f) / spread * 0.5f, 0.0f, 0.4f);
    };
    auto emit = [&](glm::vec2 offset, bool asShadow) {
        for (const ui::TextQuad& q : _layout.Quads()) {
            UiVertex style;
            style.params[0] = static_cast<uint8_t>(UiVertexMode::Glyph);
            style.params[1] = Byte(q.bold ? kEdge - kBoldShift : kEdge);
            const float ow = outlineUnits(q.fontSize);
            // Doubled so that the 0 to 0.5 range fills the byte; the cap of 0.4 is stored as 204.
            style.params[2] = Byte(ow * 2.0f);
            if (asShadow) {
                glm::vec4 sc = shadow->effectColor;
                // Shadow and outline are scaled by each glyph's own alpha, so they fade together
                // with the text.
                sc.w *= q.color.w;
                SetColor(style.color, sc);
                // Paints the outline band in the shadow's colour as well, so the shadow has the
                // shape of the outlined glyph.
                SetColor(style.outline, sc);
            } else {
                SetColor(style.color, q.color);
                if (outline) {
                    glm::vec4 oc = outline->effectColor;
                    oc.w *= q.color.w;
                    SetColor(style.outline, oc);
                }
            }
            // The baseline moves with the offset, so an italic shadow slants exactly like its
            // face.
            AddQuad(m, q.min + offset, q.max + offset, q.uvMin, q.uvMax, style, q.italic ? 0.2f : 0.0f, q.baseline + offset.y);
        }
    };
    // The shadow goes into the buffers first so that the face is drawn over it. This is also the
    // one call that makes emit read shadow, hence the null test.
    if (shadow) emit(shadow->effectDistance, true);
    emit({0.0f, 0.0f}, false);
}

} // namespace wg
