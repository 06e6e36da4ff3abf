// The interface's font, atlas and their settings: what loads, and the one line each fault gives.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include "engine/core/Json.h"

#include "engine/core/EmbeddedResources.h"
#include "engine/core/Resources.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/ImageSource.h"
#include "engine/ui/PngImageSource.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiAssets.h"

namespace wg {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, which the byte comparisons and the PNG and TrueType
// copies need. A file that can't be opened reads as an empty string, with no error raised here.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

// Replaces the whole file, making its folders first. The temporary stream closes at the end of the
// statement, so the bytes are on disk before the caller loads the file again.
void WriteAll(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Both folders come from build definitions: the first holds the source content, such as settings
// and the TrueType font, the second what the build packed from it, such as the atlas and the baked
// font.
const fs::path kContent = WG_SOURCE_CONTENT_DIR;
const fs::path kPacked = WG_PACKED_CONTENT_DIR;

// One shipped bake shared by the tests that only read it.
const ui::UiAssets& Shipped() {
    // Loaded once, on the first call, and const to callers so that no test can disturb another. A
    // load failure is reported in whichever test calls first; later tests get the same object
    // without a second report.
    static ui::UiAssets assets = [] {
        ui::UiAssets a;
        std::string error;
        const FolderResourceStore content(kContent), packed(kPacked);
        EXPECT_TRUE(ui::LoadUiAssets(content, packed, ui::PngImageSource(packed), a, error)) << error;
        return a;
    }();
    return assets;
}

TEST(UiAssets, ShippedFontAndAtlasLoad) {
    const ui::UiAssets& a = Shipped();
    // Covers 32 (space) to 126 (~). Find gives the '?' glyph for a character the font lacks, so a
    // non-null result proves nothing by itself and the code point has to be compared too.
    for (char32_t c = 32; c < 127; ++c) {
        const ui::GlyphInfo* g = a.font.Find(c);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->codePoint, c) << "the shipped font has every printable ASCII character: " << static_cast<int>(c);
    }
    EXPECT_EQ(a.font.Find(U'\u00D7')->codePoint, U'\u00D7') << "and the extra characters of the settings";
    // Limits the area, not each side: 1024 x 256 would pass as well as 512 x 512, both being
    // 262144 pixels.
    EXPECT_LE(a.font.Width() * a.font.Height(), 512 * 512) << "a compact glyph atlas";
    for (const char* name : {"goal_red", "goal_green", "goal_purple", "goal_yellow", "goal_blue", "coin", "tick", "replay",
                             "next", "button", "panel", "pill", "circle"})
        EXPECT_NE(a.sprites.Find(name), nullptr) << name;
    const ui::Sprite* panel = a.sprites.Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->border.x, 0.0f) << "the panel is sliced";
    EXPECT_EQ(a.sprites.Find("no such sprite"), nullptr);
}

// Every colour against every alpha: 256 x 256 pixels, pixel (c, a) holding grey c at alpha a.
class EveryAlpha final : public ui::ImageSource {
public:
    // The flag is only passed on to the loader through Read. The pixels are the same either way,
    // so any difference in the loaded atlas comes from the loader's own multiplication.
    explicit EveryAlpha(bool premultiplied) : _premultiplied(premultiplied) {}
    // Ignores the path and the requested format and always succeeds with four bytes a pixel, 256 *
    // 256 * 4 = 262144 in all. Clearing first matters because the bytes are appended.
    bool Read(std::string_view, ui::PixelFormat, ui::ImagePixels& out, std::string&) const override {
        out.width = out.height = 256;
        out.bytes.clear();
        // Alpha is the outer loop, so it picks the row and the colour picks the column. The test's
        // offset formula depends on this order.
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned c = 0; c < 256; ++c) out.bytes.insert(out.bytes.end(), {uint8_t(c), uint8_t(c), uint8_t(c), uint8_t(a)});
        out.premultiplied = _premultiplied;
        return true;
    }
    std::string Describe(std::string_view path) const override { return std::string(path); }

private:
    bool _premultiplied;
};

TEST(SpriteAtlas, PremultipliesRoundingToNearestUnlessTheSourceDid) {
    static constexpr char kIndex[] = R"({"image": "every.png", "width": 256, "height": 256,
        "sprites": {"all": {"rect": [0, 0, 256, 256], "border": [0, 0, 0, 0]}}})";
    // The size leaves out the literal's closing zero byte, which is not part of the JSON text.
    const EmbeddedFile files[] = {{"ui/every.json", reinterpret_cast<const unsigned char*>(kIndex), sizeof kIndex - 1}};
    const EmbeddedResourceStore store(files);
    for (const bool already : {false, true}) {
        SCOPED_TRACE(already ? "premultiplied by the source" : "straight alpha");
        ui::SpriteAtlas atlas;
        std::string error;
        ASSERT_TRUE(atlas.Load(store, "ui/every.json", EveryAlpha(already), error)) << error;
        const std::vector<uint8_t>& px = atlas.Pixels();
        int wrong = 0;
        for (unsigned a = 0; a < 256; ++a)
            for (unsigned c = 0; c < 256; ++c) {
                // Rows are 256 pixels of four bytes. For a = 2 and c = 3 the pixel starts at (2 *
                // 256 + 3) * 4 = 2060, and its alpha is byte 2063.
                const size_t i = (a * 256 + c) * 4;
                // Adding 127 before the integer division rounds to nearest; 255 is odd, so there
                // are no ties. With c = 3 and a = 128 the exact value is 384 / 255 = 1.506, and
                // (384 + 127) / 255 gives 2 where plain division would give 1. A source that is
                // already premultiplied must come through unchanged, since multiplying twice would
                // darken it.
                const unsigned want = already ? c : (c * a + 127) / 255;
                // Mismatches are counted, so a broken formula gives one failure per mode instead
                // of up to 65536. Only the first colour byte and the alpha are compared; the
                // source writes the same grey to all three colour bytes.
                wrong += px[i] != want || px[i + 3] != a;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(FontAtlas, MetricsFollowTheFontSize) {
    const ui::FontAtlas& f = Shipped().font;
    EXPECT_NEAR(f.Advance(U'W', 100.0f, false), 2.0f * f.Advance(U'W', 50.0f, false), 1e-3f);
    EXPECT_GT(f.Advance(U'W', 40.0f, false), f.Advance(U'i', 40.0f, false)) << "proportional, not fixed width";
    EXPECT_GT(f.LineHeight(40.0f), 40.0f) << "lines are taller than the em";
    EXPECT_GT(f.Ascent(), 0.0f);
    EXPECT_LT(f.Descent(), 0.0f);
    // A character the font lacks is drawn (and measured) as '?'.
    EXPECT_EQ(f.Find(U'\u4E00'), f.Find(U'?'));
    EXPECT_FLOAT_EQ(f.Advance(U'\u4E00', 30.0f, false), f.Advance(U'?', 30.0f, false));
    // The distance field is 128 on the outline: a glyph's centre region is inside (above 128).
    const ui::GlyphInfo* dot = f.Find(U'.');
    // The centre of a full stop is certain to lie inside its shape, which isn't so for letters
    // with holes. HasQuad is checked first because the next lines use the glyph's rectangle in the
    // atlas.
    ASSERT_TRUE(dot && dot->HasQuad());
    // The middle of the uv range times the atlas size gives a pixel. For example, u from 0.25 to
    // 0.27 in an atlas 512 wide gives 0.26 * 512 = 133.12, so column 133.
    const int cx = static_cast<int>((dot->uvMin.x + dot->uvMax.x) * 0.5f * static_cast<float>(f.Width()));
    const int cy = static_cast<int>((dot->uvMin.y + dot->uvMax.y) * 0.5f * static_cast<float>(f.Height()));
    // The field is one byte a pixel, stored row by row, hence cy * width + cx.
    EXPECT_GT(f.Pixels()[static_cast<size_t>(cy * f.Width() + cx)], 128);
}

// `size` is the starting font size; a size tag inside the text can change it for part of the line.
struct LayoutCase {
    const char* name;
    const char* text;
    float size;
};

TEST(TextLayout, TakesTheRoomMeasureTextReports) {
    const ui::FontAtlas& f = Shipped().font;
    // MeasureText takes no font, so the metrics have to be set before the loop. The font lives in
    // a static, so the pointer stays valid for as long as it is set.
    ui::SetTextMetrics(&f);
    const LayoutCase cases[] = {
        {"plain", "Moves", 40},
        {"combo", "x<size=114>4</size>\nCOMBO", 40},
        {"colour and bold", "<b>LEVEL</b> <color=#ff8800>12</color>", 50},
        {"unknown tag stays text", "<wobble>hi</wobble>", 30},
        {"blank lines", "a\n\nb\n", 20},
    };
    // One layout serves all the cases, so this also relies on Build replacing the previous result
    // instead of adding to it.
    ui::TextLayout layout;
    for (const LayoutCase& c : cases) {
        ui::TextLayoutInput in;
        in.text = c.text;
        in.fontSize = c.size;
        in.rect = {{-300, -200}, {600, 400}};
        layout.Build(f, in);
        const glm::vec2 m = ui::MeasureText(c.text, c.size, true);
        EXPECT_NEAR(layout.Size().x, m.x, 1e-3f) << c.name;
        EXPECT_NEAR(layout.Size().y, m.y, 1e-3f) << c.name;
    }
    // The metrics are shared state outside this test; clearing them keeps later tests from
    // measuring with this font by accident.
    ui::SetTextMetrics(nullptr);
}

TEST(TextLayout, AnchorsPlaceTheBlock) {
    const ui::FontAtlas& f = Shipped().font;
    ui::TextLayout layout;
    ui::TextLayoutInput in;
    in.text = "Next";
    in.fontSize = 60;
    // Given as lower-left corner and size, so the rectangle is centred on the origin and a centred
    // block should have its middle near 0, 0.
    in.rect = {{-200, -50}, {400, 100}};
    // Builds the same text again with another anchor and returns the box around its quads.
    // Structured bindings copy the two corners, so earlier results survive the next Build.
    auto bounds = [&](ui::TextAnchor a) {
        in.alignment = a;
        layout.Build(f, in);
        // The corners start inside out, so the first quad sets both. With no quads they would stay
        // at 1e9 and -1e9, and the centre checks alone could not tell, as the sum is 0.
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (const ui::TextQuad& q : layout.Quads()) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        return std::pair{lo, hi};
    };
    const auto [cl, ch] = bounds(ui::TextAnchor::MiddleCenter);
    // The box is taken from the glyph quads, which needn't fill the line evenly, so the middle is
    // only near 0; the tolerance is wider up and down than across.
    EXPECT_NEAR((cl.x + ch.x) * 0.5f, 0.0f, 6.0f) << "centred across";
    EXPECT_NEAR((cl.y + ch.y) * 0.5f, 0.0f, 12.0f) << "centred up and down";
    const auto [ll, lh] = bounds(ui::TextAnchor::UpperLeft);
    EXPECT_LT(ll.x, cl.x - 50.0f);
    // y grows upwards here: the upper anchor raises the top edge, and the lower one further down
    // drops the bottom edge.
    EXPECT_GT(lh.y, ch.y + 10.0f);
    const auto [rl, rh] = bounds(ui::TextAnchor::LowerRight);
    EXPECT_GT(rh.x, ch.x + 50.0f);
    EXPECT_LT(rl.y, cl.y - 10.0f);
}

TEST(RichText, ColourTagsAndTheirFaults) {
    struct Case {
        const char* tag;
        ui::RichTagKind kind;
        glm::vec4 color;
    };
    // Hex pairs are divided by 255, so 80 becomes 128 / 255, about 0.502. Six digits leave alpha
    // at 1 and eight set it. Four digits, a non-hex digit, an empty value, a negative size, a
    // missing '>' and an unknown name all give None. The colour in those rows is a filler that is
    // not compared.
    const Case cases[] = {
        {"<color=#ff8000>", ui::RichTagKind::Color, {1, 128 / 255.0f, 0, 1}},
        {"<color=#00000080>", ui::RichTagKind::Color, {0, 0, 0, 128 / 255.0f}},
        {"<color=\"#ffffff\">", ui::RichTagKind::Color, {1, 1, 1, 1}},
        {"<color=white>", ui::RichTagKind::Color, {1, 1, 1, 1}},
        {"<color=#ff80>", ui::RichTagKind::None, {}},
        {"<color=#gg0000>", ui::RichTagKind::None, {}},
        {"<color=>", ui::RichTagKind::None, {}},
        {"<size=-3>", ui::RichTagKind::None, {}},
        {"<size=12", ui::RichTagKind::None, {}},
        {"<blink>", ui::RichTagKind::None, {}},
    };
    for (const Case& c : cases) {
        const ui::RichTag t = ui::ReadRichTag(c.tag, 0);
        EXPECT_EQ(t.kind, c.kind) << c.tag;
        if (c.kind == ui::RichTagKind::Color) {
            for (int k = 0; k < 4; ++k) EXPECT_NEAR(t.color[k], c.color[k], 1e-3f) << c.tag;
            // The length covers the whole tag with its brackets, 13 for <color=white>, so a reader
            // can step over it to the text that follows.
            EXPECT_EQ(t.length, std::string_view(c.tag).size());
        }
    }
}

TEST(TextLayout, AnUnknownTagIsDrawnAsText) {
    const ui::FontAtlas& f = Shipped().font;
    ui::TextLayout layout;
    ui::TextLayoutInput in;
    in.fontSize = 40;
    in.rect = {{0, 0}, {800, 100}};
    in.text = "<wave>ab";
    layout.Build(f, in);
    // Nothing is swallowed: six characters of <wave> plus "ab" make 8 quads. A known tag such as
    // <b> adds none, which leaves 2 in the next case.
    EXPECT_EQ(layout.Quads().size(), 8u) << "every bracket and letter drawn";
    in.text = "<b>ab</b>";
    layout.Build(f, in);
    // An assertion that ends the test, because the lines after it index into the quads.
    ASSERT_EQ(layout.Quads().size(), 2u);
    EXPECT_TRUE(layout.Quads()[0].bold);
    in.text = "a<color=#ff0000>b</color>";
    layout.Build(f, in);
    ASSERT_EQ(layout.Quads().size(), 2u);
    // y is the green channel. Red text has it at 0 while the untagged "a" keeps the default
    // colour's 1, so the tag must not reach back to text before it.
    EXPECT_NEAR(layout.Quads()[1].color.y, 0.0f, 1e-3f);
    EXPECT_NEAR(layout.Quads()[0].color.y, 1.0f, 1e-3f);
}

// The baked font is the bake of its list: every glyph, metric and pixel the game loads is what
// baking the TrueType file gives, so the build-time bake changes nothing on screen.
TEST(FontAtlas, TheShippedBakeIsTheBakeOfItsList) {
    const ui::FontAtlas& loaded = Shipped().font;
    ui::FontAtlas baked;
    std::string error;
    // Bakes straight from the source list in memory, while the loaded font came through the packed
    // index and PNG. Equality therefore covers the writing and reading of both packed files.
    ASSERT_TRUE(ui::BakeFontFromList(FolderResourceStore(kContent), ui::kFontBakeListPath, baked, error)) << error;
    ASSERT_EQ(loaded.GlyphCount(), baked.GlyphCount());
    EXPECT_EQ(loaded.Width(), baked.Width());
    EXPECT_EQ(loaded.Height(), baked.Height());
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print the contents of both pixel
    // arrays.
    EXPECT_TRUE(loaded.Pixels() == baked.Pixels()) << "the field survives the PNG unchanged";
    EXPECT_EQ(loaded.Ascent(), baked.Ascent());
    EXPECT_EQ(loaded.Descent(), baked.Descent());
    EXPECT_EQ(loaded.Spread(), baked.Spread());
    EXPECT_EQ(loaded.LineHeight(37.0f), baked.LineHeight(37.0f));
    // A sample across punctuation, letters with descenders and the extra characters. The last one
    // is missing from the font, so both sides have to fall back to the same '?' glyph.
    for (char32_t c : std::u32string(U" !?AgWj~\u00D7\u2022\u2026\u4E00")) {
        const ui::GlyphInfo *l = loaded.Find(c), *b = baked.Find(c);
        ASSERT_TRUE(l && b) << static_cast<int>(c);
        EXPECT_EQ(l->codePoint, b->codePoint);
        // Metrics are compared exactly, without a tolerance: the numbers in the index must restore
        // the same floats the bake produced.
        EXPECT_EQ(l->advance, b->advance) << static_cast<int>(c);
        EXPECT_EQ(l->boxMin, b->boxMin) << static_cast<int>(c);
        EXPECT_EQ(l->boxMax, b->boxMax) << static_cast<int>(c);
        EXPECT_EQ(l->uvMin, b->uvMin) << static_cast<int>(c);
        EXPECT_EQ(l->uvMax, b->uvMax) << static_cast<int>(c);
    }
    // And the index written again from what was loaded is the index the build wrote.
    EXPECT_EQ(loaded.IndexJson("font.png"), ReadAll(kPacked / "ui/font.json"));
}

// A copy of the shipped settings, bake list, font and packed files in a folder of the test's own.
class UiAssetsFaults : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so the two tests of this fixture can run at once
        // without overwriting each other's files.
        _root = fs::temp_directory_path() / ("wg-uiassets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same name may have left, since stale files could
        // hide a missing one.
        fs::remove_all(_root);
        _content = _root / "content";
        _packed = _root / "packed";
        for (const char* f : {"settings/UiAssets.json", "fonts/FontBake.json", "fonts/Quicksand-Bold.ttf"})
            WriteAll(_content / f, ReadAll(kContent / f));
        for (const char* f : {"ui/atlas.json", "ui/atlas.png", "ui/font.json", "ui/font.png"}) WriteAll(_packed / f, ReadAll(kPacked / f));
    }
    // Runs after failed checks too, so the copies don't pile up in the temporary folder.
    void TearDown() override { fs::remove_all(_root); }

    // Loads afresh from disk on each call and returns the error line, or "" for success. A failure
    // without text becomes "(no message)", which keeps it apart from success and then fails the
    // check for the expected parts.
    std::string Load() {
        ui::UiAssets a;
        std::string error;
        const FolderResourceStore content(_content), packed(_packed);
        if (ui::LoadUiAssets(content, packed, ui::PngImageSource(packed), a, error)) return "";
        return error.empty() ? "(no message)" : error;
    }
    // Same convention as Load, but runs the bake, which reads only the content folder.
    std::string Bake() {
        ui::FontAtlas f;
        std::string error;
        if (ui::BakeFontFromList(FolderResourceStore(_content), ui::kFontBakeListPath, f, error)) return "";
        return error.empty() ? "(no message)" : error;
    }

    struct Case {
        const char* name;
        fs::path file;
        std::string bytes;
        std::vector<std::string> expect; // parts of the one line
    };
    // Each case alone on the shipped files: `run` fails with one line holding every part.
    template <typename Run>
    void Expect(const std::vector<Case>& cases, Run run) {
        for (const Case& c : cases) {
            // The file is saved, overwritten and put back round each run, so a case sees its own
            // fault and nothing from the one before. The checks in between are EXPECTs, which
            // carry on after a failure, so the restore is still reached.
            const std::string original = ReadAll(c.file);
            WriteAll(c.file, c.bytes);
            const std::string line = run();
            EXPECT_FALSE(line.empty()) << c.name;
            EXPECT_EQ(line.find('\n'), std::string::npos) << c.name << ": one line";
            for (const std::string& part : c.expect) EXPECT_NE(line.find(part), std::string::npos) << c.name << ": " << line;
            WriteAll(c.file, original);
        }
        // A last run on the restored files. If it failed, the cases above could have been failing
        // for a reason other than their own fault.
        EXPECT_EQ(run(), "") << "the shipped files themselves are sound";
    }

    // The document with one change made.
    template <typename Change>
    static std::string Edited(const std::string& text, Change change) {
        // The text must be valid JSON, as the parsed value is taken without a check. The result is
        // written out anew, so its layout may differ from the file's; use Replace where the rest
        // of the text has to stay as it is.
        Json j = ParseJson(text).value();
        change(j);
        return j.Dump();
    }
    // Changes only the first occurrence. If `from` is absent the test fails here and the text
    // comes back unchanged, which points to a stale search string instead of a confusing result
    // from the loader.
    static std::string Replace(std::string s, const std::string& from, const std::string& to) {
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        return s;
    }

    fs::path _root, _content, _packed;
};

// Each fault in what start-up reads stops it with one line naming the file and the field.
TEST_F(UiAssetsFaults, EachFaultNamesItsFileAndField) {
    // The good contents are read once, before any case overwrites a file, and each case derives
    // its faulty bytes from them.
    const std::string settings = ReadAll(_content / "settings/UiAssets.json");
    const std::string index = ReadAll(_packed / "ui/atlas.json");
    const std::string png = ReadAll(_packed / "ui/atlas.png");
    const std::string font = ReadAll(_packed / "ui/font.json");
    const std::string fontPng = ReadAll(_packed / "ui/font.png");
    const fs::path fontIndex = _packed / "ui/font.json";
    using J = Json;
    // Replaces the second glyph's row. A full row has eight numbers, starting with the code point
    // and the advance. The first glyph is the space, 32, so 33 keeps the order valid and lets the
    // other faults show, while a second 32 breaks the rule that code points rise.
    auto glyph1 = [&](std::initializer_list<J> items) {
        const J g = J::MakeArray(items);
        return Edited(font, [&](J& j) { j["glyphs"][1] = g; });
    };
    // Each row gives a name, the file to overwrite, its new bytes and the parts the error line
    // must hold. The size mismatch puts a 1 before the atlas width, so 512, say, would become 1512
    // and no longer match the picture. The colour case puts the sprite atlas's PNG in place of the
    // font's, a readable picture with the wrong number of channels.
    Expect({
        {"settings not JSON", _content / "settings/UiAssets.json", "{ \"font\": ", {"UiAssets.json", "not valid JSON"}},
        {"unknown field", _content / "settings/UiAssets.json", Replace(settings, "\"atlas\"", "\"atlass\": 1, \"atlas\""),
         {"UiAssets.json", "\"atlass\"", "unknown"}},
        {"font not a path", _content / "settings/UiAssets.json", Edited(settings, [](J& j) { j["font"] = J::MakeObject(); }),
         {"UiAssets.json", "\"font\"", "path"}},
        {"font index missing", _content / "settings/UiAssets.json", Replace(settings, "ui/font.json", "ui/nope.json"),
         {"UiAssets.json", "\"font\"", "nope.json", "not found"}},
        {"font index not JSON", fontIndex, "{\"glyphs\": [", {"\"font\"", "font.json", "not valid JSON"}},
        {"font picture outside the folder", fontIndex, Edited(font, [](J& j) { j["image"] = "../font.png"; }),
         {"font.json", "\"image\"", "beside the index"}},
        {"font size missing", fontIndex, Edited(font, [](J& j) { j.Erase("width"); }), {"font.json", "\"width\"", "whole number"}},
        {"font padding out of range", fontIndex, Edited(font, [](J& j) { j["padding"] = 99; }), {"font.json", "\"padding\""}},
        {"bake size not a number", fontIndex, Edited(font, [](J& j) { j["bakeSize"] = "48"; }), {"font.json", "\"bakeSize\""}},
        {"no glyphs", fontIndex, Edited(font, [](J& j) { j["glyphs"] = J::MakeArray(); }), {"font.json", "\"glyphs\""}},
        {"glyph too short", fontIndex, glyph1({33, 267, 1}), {"font.json", "\"glyphs[1]\"", "codePoint"}},
        {"glyph not numbers", fontIndex, glyph1({33, 267, 0, 0, 1, 1, "a", 0}), {"font.json", "\"glyphs[1]\""}},
        {"glyph outside the atlas", fontIndex, glyph1({33, 267, 5000, 0, 10, 10, 0, 0}),
         {"font.json", "\"glyphs[1]\"", "inside the atlas"}},
        {"glyphs out of order", fontIndex, glyph1({32, 267, 0, 0, 1, 1, 0, 0}), {"font.json", "\"glyphs[1]\"", "rise"}},
        {"negative advance", fontIndex, glyph1({33, -4, 0, 0, 1, 1, 0, 0}), {"font.json", "\"glyphs[1]\"", "advance"}},
        {"no question mark", fontIndex, Edited(font, [](J& j) {
             J kept = J::MakeArray();
             for (const J& g : j["glyphs"].Items())
                 if (g[0] != 63) kept.Push(g);
             j["glyphs"] = kept;
         }), {"font.json", "\"glyphs\"", "'?'"}},
        {"font picture size mismatch", fontIndex, Edited(font, [](J& j) { j["height"] = static_cast<int>(j["height"].Int()) + 1; }),
         {"font.json", "width", "font.png"}},
        {"font picture not PNG", _packed / "ui/font.png", "GIF89a", {"\"font\"", "font.png", "not a readable PNG"}},
        {"font picture truncated", _packed / "ui/font.png", fontPng.substr(0, fontPng.size() / 3), {"font.png", "not a readable PNG"}},
        {"font picture in colour", _packed / "ui/font.png", png, {"\"font\"", "font.png", "one channel"}},
        {"atlas index not JSON", _packed / "ui/atlas.json", "[", {"\"atlas\"", "atlas.json", "not valid JSON"}},
        {"sprite rect outside", _packed / "ui/atlas.json", Replace(index, "\"rect\": [", "\"rect\": [ 5000,"),
         {"\"atlas\"", "atlas.json", ".rect"}},
        {"size mismatch", _packed / "ui/atlas.json", Replace(index, "\"width\": ", "\"width\": 1"), {"atlas.json", "width"}},
        {"picture not PNG", _packed / "ui/atlas.png", "GIF89a", {"\"atlas\"", "atlas.png", "not a readable PNG"}},
        {"picture truncated", _packed / "ui/atlas.png", png.substr(0, png.size() / 3), {"atlas.png", "not a readable PNG"}},
    }, [this] { return Load(); });
    // A missing file can't be written as a case above, because Expect always puts some bytes
    // there. These two are deleted and restored by hand, one at a time, so that each message can
    // only be about its own file.
    for (const char* gone : {"ui/atlas.png", "ui/font.png"}) {
        const std::string bytes = ReadAll(_packed / gone);
        fs::remove(_packed / gone);
        const std::string missing = Load();
        // Looks for the bare file name, such as atlas.png, so the check doesn't depend on how the
        // folder is written in the message.
        EXPECT_NE(missing.find(fs::path(gone).filename().string()), std::string::npos) << missing;
        EXPECT_NE(missing.find("not found"), std::string::npos) << missing;
        WriteAll(_packed / gone, bytes);
    }
}

// The bake refuses a bad list or font with one line naming the file and the field.
TEST_F(UiAssetsFaults, TheBakeNamesEachFaultOfItsListAndFont) {
    const std::string list = ReadAll(_content / "fonts/FontBake.json");
    const std::string ttf = ReadAll(_content / "fonts/Quicksand-Bold.ttf");
    const fs::path listFile = _content / "fonts/FontBake.json", ttfFile = _content / "fonts/Quicksand-Bold.ttf";
    // A std::string holds the font's bytes, zeros included, so a single byte can be changed
    // without touching the length.
    std::string badTable = ttf;
    // A TrueType file starts with a 12-byte header followed by table records of 16 bytes, each
    // with tag, checksum, offset and length. Byte 20 is the high byte of the first record's
    // big-endian offset, so 0x7f makes it at least 0x7f000000, over two billion.
    badTable[12 + 8] = '\x7f'; // first table's offset far past the end
    // Faults in the font are reported against "file", the list's field that names it, so those
    // rows expect that field although the list itself is intact. The broken fonts range from an
    // empty file to one cut at 4000 bytes, and the table case has its own message because the
    // header still reads as a font.
    Expect({
        {"list not JSON", listFile, "{ \"file\": ", {"FontBake.json", "not valid JSON"}},
        {"unknown field", listFile, Edited(list, [](Json& j) { j["pading"] = 1; }), {"FontBake.json", "\"pading\"", "unknown"}},
        {"bake size", listFile, Edited(list, [](Json& j) { j["bakeSize"] = 2; }), {"FontBake.json", "\"bakeSize\""}},
        {"padding", listFile, Edited(list, [](Json& j) { j["padding"] = 0; }), {"FontBake.json", "\"padding\""}},
        {"characters not text", listFile, Edited(list, [](Json& j) { j["extraCharacters"] = 7; }),
         {"FontBake.json", "\"extraCharacters\""}},
        {"missing font", listFile, Replace(list, "Quicksand-Bold.ttf", "Nope.ttf"), {"FontBake.json", "\"file\"", "Nope.ttf", "not found"}},
        {"truncated font", ttfFile, ttf.substr(0, 4000), {"FontBake.json", "\"file\"", "Quicksand-Bold.ttf", "not a TrueType font"}},
        {"font table out of file", ttfFile, badTable, {"\"file\"", "past the end"}},
        {"font is text", ttfFile, std::string(200, 'x'), {"\"file\"", "not a TrueType font"}},
        {"empty font", ttfFile, "", {"\"file\"", "not a TrueType font"}},
    }, [this] { return Bake(); });
}

} // namespace
} // namespace wg
