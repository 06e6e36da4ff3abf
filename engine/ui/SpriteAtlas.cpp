/*
 * Turns a JSON index and the picture it names into a sorted sprite table and one block of
 * premultiplied pixels. Load checks the text, the picture and then each sprite in turn, and stops
 * at the first fault with a message that names the file and, past parsing, the field. Everything
 * is built in locals and moved into the members at the very end, so a failed Load leaves the
 * previous atlas as it was. Find relies on the name order that Load establishes.
 */
#include "engine/ui/SpriteAtlas.h"

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Sort.h"

namespace wg::ui {
namespace {

std::string Field(std::string_view file, const std::string& field, const std::string& reason) {
    return std::string(file) + ": field \"" + field + "\": " + reason;
}

// Accepts only an array of exactly `count` integers, each within 0..65536. On failure `out` may be
// partly written, so callers read it only after true.
bool ReadInts(const Json& j, size_t count, int* out) {
    if (!j.IsArray() || j.Size() != count) return false;
    for (size_t k = 0; k < count; ++k) {
        if (!j[k].IsInteger()) return false;
        const auto v = j[k].Int();
        // The upper bound also keeps later sums such as x + width within an int: at most 131072.
        if (v < 0 || v > 1 << 16) return false;
        out[k] = static_cast<int>(v);
    }
    return true;
}

} // namespace

bool SpriteAtlas::Load(const ResourceStore& store, std::string_view indexPath, const ImageSource& pictures, std::string& error) {
    std::string index;
    if (!store.ReadText(indexPath, index, error)) return false;
    const std::string indexName = store.Describe(indexPath);
    JsonParseError bad;
    std::optional<Json> parsed = ParseJson(index, &bad);
    if (!parsed) {
        error = indexName + ": not valid JSON (" + bad.Message() + ")";
        return false;
    }
    Json& j = *parsed;
    if (!j.IsObject() || !j.Contains("image") || !j["image"].IsText()) {
        error = Field(indexName, "image", "must be the picture's file name");
        return false;
    }
    const std::string imageName = j["image"].Text();
    // A slash is refused as well, because the name is appended to the index's own directory below.
    if (!IsSafeRelativePath(imageName) || imageName.find('/') != std::string::npos) {
        error = Field(indexName, "image", "must be a file name beside the index");
        return false;
    }
    // The picture sits beside its index.
    const size_t slash = indexPath.rfind('/');
    // The slash is kept: "ui/atlas.json" with "atlas.png" gives "ui/atlas.png", and an index
    // without a directory gives just "atlas.png".
    const std::string imagePath =
        (slash == std::string_view::npos ? std::string() : std::string(indexPath.substr(0, slash + 1))) + imageName;
    ImagePixels picture;
    if (!pictures.Read(imagePath, PixelFormat::Rgba, picture, error)) {
        error = Field(indexName, "image", error);
        return false;
    }
    const std::string pictureName = pictures.Describe(imagePath);
    int size[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        const char* name = k == 0 ? "width" : "height";
        // The single number is wrapped in an array so that ReadInts applies its type and range
        // checks. Zero is refused because the sizes become divisors for the texture coordinates.
        if (!j.Contains(name) || !ReadInts(Json::MakeArray({j[name]}), 1, &size[k]) || size[k] == 0) {
            error = Field(indexName, name, "must be a whole number of pixels above 0");
            return false;
        }
    }
    const int w = picture.width, h = picture.height;
    // The byte count must match too, since the loop over the pixels steps four bytes at a time.
    if (w != size[0] || h != size[1] || picture.bytes.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4u) {
        error = Field(indexName, "width", "the index says " + std::to_string(size[0]) + " x " + std::to_string(size[1]) +
                                              " but " + pictureName + " is " + std::to_string(w) + " x " + std::to_string(h));
        return false;
    }
    if (!j.Contains("sprites") || !j["sprites"].IsObject() || j["sprites"].Empty()) {
        error = Field(indexName, "sprites", "must be an object with at least one sprite");
        return false;
    }
    std::vector<Sprite> sprites;
    for (const auto& [name, s] : j["sprites"].Members()) {
        const std::string path = "sprites." + name;
        if (name.empty()) {
            error = Field(indexName, path, "a sprite needs a name");
            return false;
        }
        int rect[4], border[4];
        // ReadInts has to come before the tests on rect, which is uninitialised until it succeeds.
        if (!s.IsObject() || !s.Contains("rect") || !ReadInts(s["rect"], 4, rect) || rect[2] == 0 || rect[3] == 0 ||
            rect[0] + rect[2] > w || rect[1] + rect[3] > h) {
            error = Field(indexName, path + ".rect", "must be [x, y, width, height] inside the atlas");
            return false;
        }
        // Left plus right may equal the width, and bottom plus top the height, which leaves no
        // middle to stretch.
        if (!s.Contains("border") || !ReadInts(s["border"], 4, border) || border[0] + border[2] > rect[2] ||
            border[1] + border[3] > rect[3]) {
            error = Field(indexName, path + ".border", "must be [left, bottom, right, top] within the sprite");
            return false;
        }
        Sprite sprite;
        sprite.name = name;
        // In a 512 x 512 atlas, rect [128, 64, 64, 32] gives uvMin (0.25, 0.125) and uvMax (0.375,
        // 0.1875); y is not flipped.
        sprite.uvMin = {static_cast<float>(rect[0]) / static_cast<float>(w), static_cast<float>(rect[1]) / static_cast<float>(h)};
        sprite.uvMax = {static_cast<float>(rect[0] + rect[2]) / static_cast<float>(w),
                        static_cast<float>(rect[1] + rect[3]) / static_cast<float>(h)};
        sprite.size = {static_cast<float>(rect[2]), static_cast<float>(rect[3])};
        sprite.border = {static_cast<float>(border[0]), static_cast<float>(border[1]), static_cast<float>(border[2]),
                         static_cast<float>(border[3])};
        sprites.push_back(std::move(sprite));
    }
    // Must order names exactly as the comparison in Find does, or its binary search would miss
    // sprites.
    HeapSort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) { return a.name < b.name; });
    // Straight alpha to premultiplied, (c * a + 127) / 255 with the division done by shifts.
    std::vector<uint8_t>& rgba = picture.bytes;
    // Multiplying a second time would darken translucent pixels.
    if (!picture.premultiplied) {
        for (uint8_t *px = rgba.data(), *end = px + rgba.size(); px != end; px += 4) {
            const unsigned a = px[3];
            if (a == 255) continue;
            for (int c = 0; c < 3; ++c) {
                // For c = 200 and a = 128, x is 25728, and (25728 + 100) >> 8 gives 100.
                const unsigned x = px[c] * a + 128;
                px[c] = static_cast<uint8_t>((x + (x >> 8)) >> 8);
            }
        }
    }
    _sprites = std::move(sprites);
    _pixels = std::move(rgba);
    _width = w;
    _height = h;
    return true;
}

// The pointer refers into the sprite table, so a later successful Load invalidates it.
const Sprite* SpriteAtlas::Find(std::string_view name) const {
    auto it = std::lower_bound(_sprites.begin(), _sprites.end(), name, [](const Sprite& s, std::string_view n) { return s.name < n; });
    // The search yields the first name not less than the wanted one, which may be a different
    // sprite or the end.
    return it != _sprites.end() && it->name == name ? &*it : nullptr;
}

} // namespace wg::ui
