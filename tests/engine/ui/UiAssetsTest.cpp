// The interface's font, atlas and their settings: what loads, and the one line each fault gives.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiAssets.h"

namespace wg {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

void WriteAll(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

const fs::path kContent = WG_SOURCE_CONTENT_DIR;
const fs::path kPacked = WG_PACKED_CONTENT_DIR;

// One shipped bake shared by the tests that only read it.
const ui::UiAssets& Shipped() {
    static ui::UiAssets assets = [] {
        ui::UiAssets a;
        std::string error;
        const FolderResourceStore content(kContent), packed(kPacked);
        EXPECT_TRUE(ui::LoadUiAssets(content, packed, a, error)) << error;
        return a;
    }();
    return assets;
}

TEST(UiAssets, ShippedFontAndAtlasLoad) {
    const ui::UiAssets& a = Shipped();
    for (char32_t c = 32; c < 127; ++c) {
        const ui::GlyphInfo* g = a.font.Find(c);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->codePoint, c) << "the shipped font has every printable ASCII character: " << static_cast<int>(c);
    }
    EXPECT_EQ(a.font.Find(U'\u00D7')->codePoint, U'\u00D7') << "and the extra characters of the settings";
    EXPECT_LE(a.font.Width() * a.font.Height(), 512 * 512) << "a compact glyph atlas";
    for (const char* name : {"goal_red", "goal_green", "goal_purple", "goal_yellow", "goal_blue", "coin", "tick", "replay",
                             "next", "button", "panel", "pill", "circle"})
        EXPECT_NE(a.sprites.Find(name), nullptr) << name;
    const ui::Sprite* panel = a.sprites.Find("panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->border.x, 0.0f) << "the panel is sliced";
    EXPECT_EQ(a.sprites.Find("no such sprite"), nullptr);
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
    ASSERT_TRUE(dot && dot->HasQuad());
    const int cx = static_cast<int>((dot->uvMin.x + dot->uvMax.x) * 0.5f * static_cast<float>(f.Width()));
    const int cy = static_cast<int>((dot->uvMin.y + dot->uvMax.y) * 0.5f * static_cast<float>(f.Height()));
    EXPECT_GT(f.Pixels()[static_cast<size_t>(cy * f.Width() + cx)], 128);
}

struct LayoutCase {
    const char* name;
    const char* text;
    float size;
};

TEST(TextLayout, TakesTheRoomMeasureTextReports) {
    const ui::FontAtlas& f = Shipped().font;
    ui::SetTextMetrics(&f);
    const LayoutCase cases[] = {
        {"plain", "Moves", 40},
        {"combo", "x<size=114>4</size>\nCOMBO", 40},
        {"colour and bold", "<b>LEVEL</b> <color=#ff8800>12</color>", 50},
        {"unknown tag stays text", "<wobble>hi</wobble>", 30},
        {"blank lines", "a\n\nb\n", 20},
    };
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
    ui::SetTextMetrics(nullptr);
}

TEST(TextLayout, AnchorsPlaceTheBlock) {
    const ui::FontAtlas& f = Shipped().font;
    ui::TextLayout layout;
    ui::TextLayoutInput in;
    in.text = "Next";
    in.fontSize = 60;
    in.rect = {{-200, -50}, {400, 100}};
    auto bounds = [&](ui::TextAnchor a) {
        in.alignment = a;
        layout.Build(f, in);
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (const ui::TextQuad& q : layout.Quads()) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        return std::pair{lo, hi};
    };
    const auto [cl, ch] = bounds(ui::TextAnchor::MiddleCenter);
    EXPECT_NEAR((cl.x + ch.x) * 0.5f, 0.0f, 6.0f) << "centred across";
    EXPECT_NEAR((cl.y + ch.y) * 0.5f, 0.0f, 12.0f) << "centred up and down";
    const auto [ll, lh] = bounds(ui::TextAnchor::UpperLeft);
    EXPECT_LT(ll.x, cl.x - 50.0f);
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
    EXPECT_EQ(layout.Quads().size(), 8u) << "every bracket and letter drawn";
    in.text = "<b>ab</b>";
    layout.Build(f, in);
    ASSERT_EQ(layout.Quads().size(), 2u);
    EXPECT_TRUE(layout.Quads()[0].bold);
    in.text = "a<color=#ff0000>b</color>";
    layout.Build(f, in);
    ASSERT_EQ(layout.Quads().size(), 2u);
    EXPECT_NEAR(layout.Quads()[1].color.y, 0.0f, 1e-3f);
    EXPECT_NEAR(layout.Quads()[0].color.y, 1.0f, 1e-3f);
}

// Each fault stops start-up with one line naming the file and the field.
class UiAssetsFaults : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() / ("wg-uiassets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        _content = _root / "content";
        _packed = _root / "packed";
        WriteAll(_content / "settings/UiAssets.json", ReadAll(kContent / "settings/UiAssets.json"));
        WriteAll(_content / "fonts/Quicksand-Bold.ttf", ReadAll(kContent / "fonts/Quicksand-Bold.ttf"));
        WriteAll(_packed / "ui/atlas.json", ReadAll(kPacked / "ui/atlas.json"));
        WriteAll(_packed / "ui/atlas.png", ReadAll(kPacked / "ui/atlas.png"));
    }
    void TearDown() override { fs::remove_all(_root); }

    std::string Load() {
        ui::UiAssets a;
        std::string error;
        const FolderResourceStore content(_content), packed(_packed);
        if (ui::LoadUiAssets(content, packed, a, error)) return "";
        return error.empty() ? "(no message)" : error;
    }

    fs::path _root, _content, _packed;
};

TEST_F(UiAssetsFaults, EachFaultNamesItsFileAndField) {
    const std::string settings = ReadAll(_content / "settings/UiAssets.json");
    const std::string ttf = ReadAll(_content / "fonts/Quicksand-Bold.ttf");
    const std::string index = ReadAll(_packed / "ui/atlas.json");
    const std::string png = ReadAll(_packed / "ui/atlas.png");
    struct Case {
        const char* name;
        fs::path file;
        std::string bytes;
        std::vector<std::string> expect; // parts of the one line
    };
    auto replace = [](std::string s, const std::string& from, const std::string& to) {
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    std::string badTable = ttf;
    badTable[12 + 8] = '\x7f'; // first table's offset far past the end
    const Case cases[] = {
        {"settings not JSON", _content / "settings/UiAssets.json", "{ \"font\": ", {"UiAssets.json", "not valid JSON"}},
        {"unknown field", _content / "settings/UiAssets.json", replace(settings, "\"atlas\"", "\"atlass\": 1, \"atlas\""),
         {"UiAssets.json", "\"atlass\"", "unknown"}},
        {"bake size", _content / "settings/UiAssets.json", replace(settings, "\"bakeSize\": 48", "\"bakeSize\": 2"),
         {"UiAssets.json", "font.bakeSize"}},
        {"missing font", _content / "settings/UiAssets.json", replace(settings, "Quicksand-Bold.ttf", "Nope.ttf"),
         {"UiAssets.json", "font.file", "Nope.ttf", "not found"}},
        {"truncated font", _content / "fonts/Quicksand-Bold.ttf", ttf.substr(0, 4000),
         {"UiAssets.json", "font.file", "Quicksand-Bold.ttf", "not a TrueType font"}},
        {"font table out of file", _content / "fonts/Quicksand-Bold.ttf", badTable, {"font.file", "past the end"}},
        {"font is text", _content / "fonts/Quicksand-Bold.ttf", std::string(200, 'x'), {"font.file", "not a TrueType font"}},
        {"empty font", _content / "fonts/Quicksand-Bold.ttf", "", {"font.file", "not a TrueType font"}},
        {"atlas index not JSON", _packed / "ui/atlas.json", "[", {"\"atlas\"", "atlas.json", "not valid JSON"}},
        {"sprite rect outside", _packed / "ui/atlas.json",
         replace(index, "\"rect\": [", "\"rect\": [ 5000,"), {"\"atlas\"", "atlas.json", ".rect"}},
        {"size mismatch", _packed / "ui/atlas.json", replace(index, "\"width\": ", "\"width\": 1"), {"atlas.json", "width"}},
        {"picture not PNG", _packed / "ui/atlas.png", "GIF89a", {"\"atlas\"", "atlas.png", "not a readable PNG"}},
        {"picture truncated", _packed / "ui/atlas.png", png.substr(0, png.size() / 3), {"atlas.png", "not a readable PNG"}},
    };
    for (const Case& c : cases) {
        const std::string original = ReadAll(c.file);
        WriteAll(c.file, c.bytes);
        const std::string line = Load();
        EXPECT_FALSE(line.empty()) << c.name;
        EXPECT_EQ(line.find('\n'), std::string::npos) << c.name << ": one line";
        for (const std::string& part : c.expect) EXPECT_NE(line.find(part), std::string::npos) << c.name << ": " << line;
        WriteAll(c.file, original);
    }
    fs::remove(_packed / "ui/atlas.png");
    const std::string missing = Load();
    EXPECT_NE(missing.find("atlas.png"), std::string::npos) << missing;
    EXPECT_NE(missing.find("not found"), std::string::npos) << missing;
}

} // namespace
} // namespace wg
