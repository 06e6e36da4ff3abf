/*
 * Checks how materials keep values under interned property ids, and how renderers share a material
 * or get one of their own. The shader tests fix the id rules that the material tests then rely on,
 * since properties are set and looked up by id. The renderer tests build objects in the fixture's
 * world and give them a material pointer. They then write either through that pointer, which
 * reaches the other renderers holding it, or through material(), which first puts a private copy
 * in the renderer's slot.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

// Interned during static initialisation, before any test runs, so the tests agree on one id
// whatever their order or filter.
const int kBlend = Shader::PropertyToID("_OverrideMainColorsLerp");

TEST(Shader, InternsNamesToStableDistinctIds) {
    const int color = Shader::PropertyToID("_Color");
    EXPECT_EQ(Shader::PropertyToID("_Color"), color);
    EXPECT_EQ(Shader::PropertyToID("_OverrideMainColorsLerp"), kBlend);
    EXPECT_NE(color, kBlend);
    EXPECT_GT(color, 0);
    EXPECT_EQ(Shader::PropertyName(color), "_Color");
    // Valid ids start above 0, so 0 can stand for no property. Both it and an id far beyond those
    // handed out give an empty name instead of failing.
    EXPECT_EQ(Shader::PropertyName(0), "");
    EXPECT_EQ(Shader::PropertyName(1 << 30), "");
}

TEST(Material, PropertiesByIdWithDefaultsForMissingOnes) {
    Material m("jelly");
    EXPECT_FALSE(m.HasProperty(kBlend));
    EXPECT_EQ(m.GetFloat(kBlend), 0.0f);
    EXPECT_EQ(m.Color(), glm::vec4(0.0f));

    m.SetFloat(kBlend, 0.25f);
    m.SetColor({1, 0, 0, 1});
    EXPECT_TRUE(m.HasProperty(kBlend));
    EXPECT_TRUE(m.HasProperty(Shader::PropertyToID("_Color")));
    EXPECT_EQ(m.GetFloat(kBlend), 0.25f);
    EXPECT_EQ(m.GetColor(Shader::PropertyToID("_Color")), glm::vec4(1, 0, 0, 1));

    // Taken after the last write to m, so the check below shows that writing to the copy leaves
    // the source's revision alone as well as its value.
    const uint64_t before = m.Revision();
    Material copy = m;
    copy.SetFloat(kBlend, 1.0f);
    EXPECT_EQ(m.GetFloat(kBlend), 0.25f) << "a copy is an independent instance";
    EXPECT_EQ(m.Revision(), before);
}

class RendererMaterialTest : public test::WorldTest {
protected:
    // Takes the pointer by value, so a caller that passes a named pointer keeps its own reference
    // and can go on changing the material. Null is allowed and leaves the renderer without one.
    MeshRenderer& MakeRenderer(const char* name, MaterialPtr material) {
        auto& r = world().CreateObject(name).AddComponent<MeshRenderer>();
        r.sharedMaterial = std::move(material);
        return r;
    }
};

TEST_F(RendererMaterialTest, ASharedMaterialChangeShowsOnEveryRendererSharingIt) {
    auto highlight = std::make_shared<Material>("red highlight");
    auto& a = MakeRenderer("a", highlight);
    auto& b = MakeRenderer("b", highlight);
    highlight->SetFloat(kBlend, 0.7f);
    EXPECT_EQ(a.sharedMaterial->GetFloat(kBlend), 0.7f);
    EXPECT_EQ(b.sharedMaterial->GetFloat(kBlend), 0.7f);
    EXPECT_FALSE(a.HasInstanceMaterial());
}

TEST_F(RendererMaterialTest, InstanceMaterialIsMadeOnceAndChangesOnlyItsRenderer) {
    auto shared = std::make_shared<Material>("red");
    shared->SetFloat(kBlend, 0.2f);
    auto& a = MakeRenderer("a", shared);
    auto& b = MakeRenderer("b", shared);

    // This first call copies the 0.2 blend and repoints only a's slot. b still points at `shared`,
    // which is why the later write of 1.0 reaches neither of them.
    Material& instance = a.material();
    EXPECT_EQ(&a.material(), &instance) << "cached after first use";
    EXPECT_EQ(a.sharedMaterial.get(), &instance) << "the instance takes the shared slot";
    EXPECT_TRUE(a.HasInstanceMaterial());
    EXPECT_EQ(instance.GetFloat(kBlend), 0.2f) << "starts as a copy";
    EXPECT_EQ(instance.Name(), "red (Instance)");

    instance.SetFloat(kBlend, 1.0f);
    EXPECT_EQ(shared->GetFloat(kBlend), 0.2f);
    EXPECT_EQ(b.sharedMaterial->GetFloat(kBlend), 0.2f);

    // Assigning another shared material drops the instance; the next material() copies the new one.
    auto blue = std::make_shared<Material>("blue");
    a.sharedMaterial = blue;
    EXPECT_FALSE(a.HasInstanceMaterial());
    Material& second = a.material();
    EXPECT_NE(&second, &instance);
    EXPECT_NE(&second, blue.get());
    EXPECT_EQ(second.Name(), "blue (Instance)");
}

TEST_F(RendererMaterialTest, RendererWithoutMaterialGetsAnEmptyInstanceAndIsNotDrawnBefore) {
    auto& r = MakeRenderer("r", nullptr);
    EXPECT_FALSE(r.ShouldDraw());
    // Asking for the material fills the empty slot, and that alone makes the renderer drawable.
    // After that a disabled component or an inactive object is each enough to stop drawing.
    r.material().SetColor({0, 1, 0, 1});
    EXPECT_TRUE(r.ShouldDraw());
    r.enabled = false;
    EXPECT_FALSE(r.ShouldDraw());
    r.enabled = true;
    r.gameObject().SetActive(false);
    EXPECT_FALSE(r.ShouldDraw());
}

TEST_F(RendererMaterialTest, InstantiatedCopySharesTheMaterialButMakesItsOwnInstance) {
    auto shared = std::make_shared<Material>("red");
    GameObject& tpl = world().CreateTemplate("jelly");
    auto& tplRenderer = tpl.AddComponent<MeshRenderer>();
    tplRenderer.sharedMaterial = shared;
    tplRenderer.mesh = "Jelly";
    tplRenderer.sortingOrder = 3;
    auto& sprite = tpl.AddComponent<SpriteRenderer>();
    sprite.color = {1, 0, 0, 0.5f};

    GameObject& copy = world().Instantiate(tpl);
    auto* r = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // Compares pointers, not values: the copy must hold the very same Material object as the
    // template.
    EXPECT_EQ(r->sharedMaterial, shared);
    EXPECT_EQ(r->mesh, "Jelly");
    EXPECT_EQ(r->sortingOrder, 3);
    EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->color, sprite.color);

    // The write lands in an instance made for the copy, so the shared material never gains the
    // property and the template's slot keeps its pointer.
    r->material().SetFloat(kBlend, 1.0f);
    EXPECT_FALSE(shared->HasProperty(kBlend));
    EXPECT_EQ(tplRenderer.sharedMaterial, shared);
}

} // namespace
} // namespace wg
