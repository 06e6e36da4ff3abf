/*
 * Checks which material SimpleColorMaterialProvider hands out for a jelly colour and how it fades
 * the highlighted and non-highlighted copies. The fixture builds a small colour table, gives it to
 * a new provider for each test and reads one float property, the blend, as the visible state of a
 * fade. The fade tests fetch a material first, then start an animation and step frames, so they
 * also prove that the provider animates the very objects it has already handed out. Errors are
 * counted through the fixture's log.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "game/presentation/GameSettings.h"
#include "game/presentation/SimpleColorMaterialProvider.h"
#include "game/ui/Base.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

// Every call makes a new material, so two entries of the same colour still differ by pointer and a
// test can tell which of them a lookup returned.
ColorMaterial Entry(JellyColorType color, glm::vec4 rgba) {
    ColorMaterial entry;
    entry.colorType = color;
    entry.icon = std::string(EnumName(color));
    entry.colorSharedMaterial = std::make_shared<Material>(std::string(EnumName(color)));
    entry.colorSharedMaterial->SetColor(rgba);
    return entry;
}

class ColorMaterialProviderTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        table = {Entry(JellyColorType::red, {1, 0, 0, 1}), Entry(JellyColorType::green, {0, 1, 0, 1}),
                 Entry(JellyColorType::blue, {0, 0, 1, 1}),
                 // A second red entry is never used: lookups take the first.
                 Entry(JellyColorType::red, {0.5f, 0, 0, 1})};
        provider = std::make_unique<SimpleColorMaterialProvider>(table, SimpleColorMaterialProvider::BlendTimes{0.2f, 0.2f});
    }
    void TearDown() override {
        // The provider goes before the base fixture is torn down, the reverse of the order in
        // SetUp, because its sequencer is a component on a game object.
        provider.reset();
        GameWorldTest::TearDown();
    }

    // The plain material does not carry this property, so the tests read the blend from the
    // highlighted and non-highlighted copies.
    static float Blend(const MaterialPtr& m) {
        return m->GetFloat(SimpleColorMaterialProvider::OverrideMainColorsLerpPropertyID());
    }

    std::vector<ColorMaterial> table;
    std::unique_ptr<SimpleColorMaterialProvider> provider;
};

TEST_F(ColorMaterialProviderTest, SharesOneMaterialPerColourAndKind) {
    for (const JellyColorType color : {JellyColorType::red, JellyColorType::green, JellyColorType::blue}) {
        SCOPED_TRACE(EnumName(color));
        const MaterialPtr plain = provider->ProvideMaterial(color);
        const MaterialPtr highlighted = provider->ProvideHighlightedMaterial(color);
        const MaterialPtr nonHighlighted = provider->ProvideNonHighlightedMaterial(color);
        // The colour table's own material, untouched.
        const ColorMaterial* first = nullptr;
        // Keeps the first match, so red yields the (1, 0, 0) entry and not the later (0.5, 0, 0)
        // one. A provider that took the last entry would fail the pointer comparison below.
        for (const ColorMaterial& e : table)
            if (e.colorType == color && !first) first = &e;
        EXPECT_EQ(plain, first->colorSharedMaterial);
        EXPECT_FALSE(plain->HasProperty(SimpleColorMaterialProvider::OverrideMainColorsLerpPropertyID()));
        // Copies of it, the same object on every call.
        EXPECT_NE(highlighted, plain);
        EXPECT_NE(nonHighlighted, plain);
        EXPECT_NE(highlighted, nonHighlighted);
        EXPECT_EQ(highlighted, provider->ProvideHighlightedMaterial(color));
        EXPECT_EQ(nonHighlighted, provider->ProvideNonHighlightedMaterial(color));
        EXPECT_EQ(highlighted->Color(), plain->Color());
        // Before any animation the copies rest at the values their fades end on: 1 for
        // highlighted, 0 for non-highlighted.
        EXPECT_FLOAT_EQ(Blend(highlighted), 1.0f);
        EXPECT_FLOAT_EQ(Blend(nonHighlighted), 0.0f);

        const auto identity = provider->Identify(highlighted);
        ASSERT_TRUE(identity.has_value());
        EXPECT_EQ(identity->colorType, color);
        EXPECT_EQ(identity->kind, ColorMaterialKind::Highlighted);
    }
    // A material the provider never handed out gives an empty result, not the fallback's identity.
    EXPECT_FALSE(provider->Identify(std::make_shared<Material>()).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ColorMaterialProviderTest, HighlightBlendRunsFromZeroToOneOverItsTime) {
    const MaterialPtr red = provider->ProvideHighlightedMaterial(JellyColorType::red);
    const MaterialPtr blue = provider->ProvideHighlightedMaterial(JellyColorType::blue);
    provider->AnimateHighlightMaterials();
    EXPECT_FLOAT_EQ(Blend(red), 0.0f); // snapped to the start at once
    float previous = 0.0f;
    // Twelve frames leave the fade above 0.5 but unfinished, and two more complete it. The blend
    // may stand still between frames but must not fall.
    for (int frame = 0; frame < 12; ++frame) {
        Step();
        EXPECT_GE(Blend(red), previous);
        EXPECT_FLOAT_EQ(Blend(blue), Blend(red)); // every colour fades together
        previous = Blend(red);
    }
    EXPECT_GT(previous, 0.5f);
    EXPECT_LT(previous, 1.0f);
    Step(2);
    EXPECT_FLOAT_EQ(Blend(red), 1.0f);
    EXPECT_FALSE(provider->Sequencer()->ContainsSequence(SimpleColorMaterialProvider::HighlightSequenceID));
    EXPECT_EQ(provider->Sequencer()->gameObject().Name(), "ColorMaterialProvider");
}

TEST_F(ColorMaterialProviderTest, SecondCallRestartsTheFade) {
    const MaterialPtr red = provider->ProvideHighlightedMaterial(JellyColorType::red);
    provider->AnimateHighlightMaterials();
    Step(7);
    ASSERT_GT(Blend(red), 0.3f);
    provider->AnimateHighlightMaterials();
    EXPECT_FLOAT_EQ(Blend(red), 0.0f);
    // The restarted sequence replaces the first one; two left running would both write the same
    // blend.
    EXPECT_EQ(provider->Sequencer()->SequenceCount(), 1u);
    Step(7);
    // Seven frames before the restart and seven after make fourteen, which completes a single fade
    // in the test above. A blend still under 1 therefore shows that the time began again.
    EXPECT_LT(Blend(red), 1.0f); // a whole new 0.2 s, not the rest of the first
    Step(7);
    EXPECT_FLOAT_EQ(Blend(red), 1.0f);
}

TEST_F(ColorMaterialProviderTest, HighlightAndNonHighlightRunSideBySide) {
    const MaterialPtr on = provider->ProvideHighlightedMaterial(JellyColorType::green);
    const MaterialPtr off = provider->ProvideNonHighlightedMaterial(JellyColorType::green);
    const MaterialPtr plain = provider->ProvideMaterial(JellyColorType::green);
    provider->AnimateHighlightMaterials();
    Step(3);
    provider->AnimateNonHighlightMaterials();
    // This fade runs from 1 down to 0, so starting it lifts the resting 0 to 1 at once, while the
    // highlight fade under way is not reset.
    EXPECT_FLOAT_EQ(Blend(off), 1.0f);
    EXPECT_GT(Blend(on), 0.0f);
    Step(3);
    // The progress of the falling fade is 1 minus its blend, which makes the two comparable: six
    // frames for one, three for the other.
    EXPECT_GT(Blend(on), 1.0f - Blend(off)); // the earlier fade is further along
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Blend(on), 1.0f);
    EXPECT_FLOAT_EQ(Blend(off), 0.0f);
    EXPECT_FALSE(plain->HasProperty(SimpleColorMaterialProvider::OverrideMainColorsLerpPropertyID()));
}

TEST_F(ColorMaterialProviderTest, MissingColourDrawsWithTheFallbackAndLogsOnce) {
    const MaterialPtr a = provider->ProvideMaterial(JellyColorType::purple);
    const MaterialPtr b = provider->ProvideMaterial(JellyColorType::purple);
    const MaterialPtr h = provider->ProvideHighlightedMaterial(JellyColorType::purple);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(h, a);
    EXPECT_FLOAT_EQ(Blend(h), 1.0f);
    // Three requests for purple, one of them for the highlighted kind, share a single error.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "no material for colour purple"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // Another missing colour is its own error; the fallback takes part in the fades.
    provider->ProvideMaterial(JellyColorType::yellow);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "no material for colour yellow"), 1u);
    provider->AnimateHighlightMaterials();
    EXPECT_FLOAT_EQ(Blend(h), 0.0f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Blend(h), 1.0f);
    const auto identity = provider->Identify(a);
    ASSERT_TRUE(identity.has_value());
    EXPECT_TRUE(identity->isFallback);
}

} // namespace
} // namespace wg
