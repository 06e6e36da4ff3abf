/*
 * Reads inline markup and UTF-8 text one piece at a time and tracks the style in force. A caller
 * tries ReadRichTag at a '<'; a recognised tag goes to RichStyle::Apply and is skipped by its
 * length, while kind None has length 0 and leaves the caller to read the '<' through
 * NextCodePoint. Size and colour are stacks over the base style, bold and italic are counters, so
 * nested tags of one kind close one level at a time.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include "engine/core/CharConv.h"

namespace wg::ui {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseColor(std::string_view v, glm::vec4& out) {
    struct Named {
        std::string_view name;
        glm::vec4 color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},       {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},    {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.647f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},
    };
    for (const Named& n : kNames)
        if (v == n.name) {
            out = n.color;
            return true;
        }
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    // Two digits make one channel: "#FF8000" gives 1, 128/255 and 0, and alpha stays 1 unless a
    // fourth pair follows.
    for (size_t k = 0; k * 2 + 1 < v.size(); ++k) {
        const int hi = HexDigit(v[1 + k * 2]), lo = HexDigit(v[2 + k * 2]);
        if (hi < 0 || lo < 0) return false;
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

} // namespace

RichTag ReadRichTag(std::string_view text, size_t at) {
    RichTag tag;
    // The first '>' ends the tag, so in "<x <b>" the body is "x <b", which matches nothing and
    // makes the first '<' plain text.
    const size_t close = text.find('>', at);
    if (close == std::string_view::npos) return tag;
    const std::string_view body = text.substr(at + 1, close - at - 1);
    const size_t length = close - at + 1;
    struct Plain {
        std::string_view body;
        RichTagKind kind;
    };
    static constexpr Plain kPlain[] = {
        {"b", RichTagKind::Bold},         {"/b", RichTagKind::BoldEnd},
        {"i", RichTagKind::Italic},       {"/i", RichTagKind::ItalicEnd},
        {"/size", RichTagKind::SizeEnd},  {"/color", RichTagKind::ColorEnd},
    };
    for (const Plain& p : kPlain)
        if (body == p.body) {
            tag.kind = p.kind;
            tag.length = length;
            return tag;
        }
    if (body.starts_with("size=")) {
        float value = 0.0f;
        const char* first = body.data() + 5;
        const char* last = body.data() + body.size();
        auto [end, ec] = CharConv::Parse(first, last, value);
        // The whole value must be a number, so "12px" is refused; writing the test as !(value > 0)
        // refuses NaN as well.
        if (ec != std::errc() || end != last || !(value > 0.0f) || value > 10000.0f) return tag;
        tag.kind = RichTagKind::Size;
        tag.size = value;
        tag.length = length;
        return tag;
    }
    if (body.starts_with("color=")) {
        std::string_view value = body.substr(6);
        // Quotes are optional but must come as a pair; the length check keeps a single quote
        // character from counting as both.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (!ParseColor(value, tag.color)) return tag;
        tag.kind = RichTagKind::Color;
        tag.length = length;
    }
    return tag;
}

char32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many continuation bytes follow. The caller must ensure i < s.size();
    // a sequence cut off by the end of the text yields its lead byte alone.
    size_t extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : 0;
    if (i + extra >= s.size()) extra = 0;
    char32_t cp = extra == 0 ? b0 : static_cast<char32_t>(b0 & (0x3Fu >> extra));
    for (size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        // Advances by one byte only, so the byte that broke the sequence is read afresh as a
        // possible start of the next character.
        if ((b & 0xC0) != 0x80) {
            i += 1;
            return b0;
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    i += extra + 1;
    return cp;
}

void RichStyle::Apply(const RichTag& tag) {
    switch (tag.kind) {
    case RichTagKind::Bold: ++_bold; break;
    // Clamping at 0 makes a stray closing tag harmless to the opening tags that follow it.
    case RichTagKind::BoldEnd: _bold = std::max(0, _bold - 1); break;
    case RichTagKind::Italic: ++_italic; break;
    case RichTagKind::ItalicEnd: _italic = std::max(0, _italic - 1); break;
    case RichTagKind::Size:
        if (_sizeDepth < kDepth) _sizes[_sizeDepth] = tag.size;
        // The depth counts on past kDepth although nothing more is stored, so each closing tag
        // still pairs with its own opening tag.
        ++_sizeDepth;
        break;
    case RichTagKind::SizeEnd: _sizeDepth = std::max(0, _sizeDepth - 1); break;
    case RichTagKind::Color:
        if (_colorDepth < kDepth) _colors[_colorDepth] = tag.color;
        ++_colorDepth;
        break;
    case RichTagKind::ColorEnd: _colorDepth = std::max(0, _colorDepth - 1); break;
    case RichTagKind::None: break;
    }
}

float RichStyle::Size() const {
    return _sizeDepth == 0 ? _baseSize : _sizes[std::min(_sizeDepth, kDepth) - 1];
}

glm::vec4 RichStyle::Color() const {
    if (_colorDepth == 0) return _baseColor;
    // A tag's colour keeps the text's own alpha on top, so fading a label fades its markup too.
    glm::vec4 c = _colors[std::min(_colorDepth, kDepth) - 1];
    c.w *= _baseColor.w;
    return c;
}

} // namespace wg::ui
