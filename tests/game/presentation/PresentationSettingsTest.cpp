/*
 * Checks that the shipped presentation settings load without warnings, and that a bad field is
 * refused with a one-line message giving file, field and reason. The failure and warning tests
 * start from the shipped JSON, change one value and read the result through ErrorOf, so they rely
 * on the shipped file being valid, which the first test establishes.
 */
#include <string>

#include <gtest/gtest.h>
#include "engine/core/Json.h"
#include "tests/support/JsonPointer.h"

#include "engine/core/Resources.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/PresentationSettings.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

class PresentationSettingsTest : public test::GameWorldTest {
protected:
    static Json Shipped() {
        std::string error;
        std::string text;
        EXPECT_TRUE(Resources::ReadText(PresentationSettings::kAssetPath, text, error)) << error;
        return ParseJson(text).value();
    }
    // The message of reading `file`, empty when it reads.
    static std::string ErrorOf(const Json& file, PresentationSettings& out) {
        SettingsReader reader("PresentationSettings.json");
        const bool ok = PresentationSettings::Read(file, reader, out);
        // Read reports failure twice, by its result and through the reader; the two must agree
        // whether or not the file is good.
        EXPECT_EQ(ok, !reader.Failed());
        return reader.Error();
    }
};

TEST_F(PresentationSettingsTest, ShippedFileLoads) {
    std::string error;
    const auto asset = SettingsAssetManager::LoadAsset<PresentationSettings>(error);
    ASSERT_NE(asset, nullptr) << error;
    EXPECT_GT(asset->jellyEffect.deltaDistanceForMaxDeviation, 0.0f);
    EXPECT_TRUE(asset->SwingBackEnabled());
    EXPECT_FALSE(asset->jellyBones.bones.empty());
    EXPECT_GT(asset->highlight.highlightBlendDuration, 0.0f) << "the shipped highlight fades in";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(PresentationSettingsTest, BadFieldsFailWithFileFieldAndReason) {
    struct Case {
        const char* pointer; // JSON pointer of the value to change
        Json value; // null: remove it
        const char* message;
    };
    // Paths go in as JSON pointers and come back in dotted form: "/jellyBones/bones/0/maxRotation"
    // is reported as "jellyBones.bones[0].maxRotation".
    const Case cases[] = {
        {"/jellyEffect/moveBackLerp", nullptr, "field \"jellyEffect.moveBackLerp\": is missing"},
        {"/jellyEffect/deltaDistanceForMaxDeviation", 0.0, "field \"jellyEffect.deltaDistanceForMaxDeviation\": must be greater than 0"},
        {"/jellyEffect/moveBackDeceleration", -0.5, "field \"jellyEffect.moveBackDeceleration\": must not be negative"},
        {"/jellyBones/bones/0/maxRotation", "ten", "field \"jellyBones.bones[0].maxRotation\": must be a number, not a text"},
        {"/jellyBones/bones/1/localPosition", Json::MakeArray({0, 1}), "field \"jellyBones.bones[1].localPosition\": must be a list of three numbers"},
        {"/highlight/highlightBlendDuration", nullptr, "field \"highlight.highlightBlendDuration\": is missing"},
        {"/highlight/blendDuraton", 0.2, "field \"highlight.blendDuraton\": is not a known field"},
        {"/rocketModelTemplate/color", Json::MakeArray({1, 1, 2, 1}), "field \"rocketModelTemplate.color[2]\": must be between 0 and 1"},
        {"/jellyBlockTemplate", nullptr, "field \"jellyBlockTemplate\": is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // A fresh copy for each case, so one case's damage does not reach the next.
        Json file = Shipped();
        // For the misspelt field the assignment adds a new key beside the correct one, so the
        // unknown name is the only thing wrong.
        if (c.value.IsNull()) test::ErasePointer(file, c.pointer);
        else test::AtPointer(file, c.pointer) = c.value;
        PresentationSettings out;
        const std::string error = ErrorOf(file, out);
        // rfind with position 0 matches only at the start, so 0 means the message begins with the
        // file name.
        EXPECT_EQ(error.rfind("PresentationSettings.json: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST_F(PresentationSettingsTest, DampingOfOneOrMoreLoadsWithAWarning) {
    Json file = Shipped();
    // Exactly 1 is the boundary: it loads but turns the swing back off, whereas a negative value
    // is refused outright.
    file["jellyEffect"]["moveBackDeceleration"] = 1.0;
    PresentationSettings out;
    EXPECT_EQ(ErrorOf(file, out), "");
    EXPECT_FALSE(out.SwingBackEnabled());
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "jellyEffect.moveBackDeceleration"), 1u);
}

} // namespace
} // namespace wg
