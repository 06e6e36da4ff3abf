/*
 * Checks blend shape weights and bone references on a skinned mesh. Weights are addressed by
 * index, and a bad index is logged without touching the stored values. When an object is
 * instantiated, bones inside the copied tree are redirected to the copy's own transforms.
 */
#include <gtest/gtest.h>

#include "engine/render/SkinnedMeshRenderer.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

class SkinnedMeshRendererTest : public test::WorldTest {};

TEST_F(SkinnedMeshRendererTest, BlendShapeWeightsByIndexWithOutOfRangeLogged) {
    auto& skin = world().CreateObject("jelly").AddComponent<SkinnedMeshRenderer>();
    skin.SetBlendShapeCount(2);
    EXPECT_EQ(skin.BlendShapeCount(), 2);
    EXPECT_EQ(skin.GetBlendShapeWeight(1), 0.0f);

    skin.SetBlendShapeWeight(0, 200.0f); // two extra cells: weights beyond 100 are kept
    skin.SetBlendShapeWeight(1, 50.0f);
    EXPECT_EQ(skin.GetBlendShapeWeight(0), 200.0f);
    EXPECT_EQ(skin.GetBlendShapeWeight(1), 50.0f);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "SkinnedMeshRenderer"), 0u);

    skin.SetBlendShapeWeight(2, 10.0f);
    skin.SetBlendShapeWeight(-1, 10.0f);
    EXPECT_EQ(skin.GetBlendShapeWeight(5), 0.0f);
    // Two writes and one read are out of range, index 2 being just past the end. Each logs one
    // error that names the object; the read falls back to 0.
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "'jelly'"), 3u);
    EXPECT_EQ(skin.GetBlendShapeWeight(0), 200.0f);
}

TEST_F(SkinnedMeshRendererTest, InstantiatedCopyPointsAtItsOwnBones) {
    GameObject& outside = world().CreateObject("scene anchor");
    GameObject& tpl = world().CreateTemplate("jelly");
    GameObject& root = world().CreateObject("root", &tpl.transform());
    GameObject& b1 = world().CreateObject("b1", &root.transform());
    GameObject& b2 = world().CreateObject("b2", &b1.transform());
    auto& skin = tpl.AddComponent<SkinnedMeshRenderer>();
    skin.SetBlendShapeCount(2);
    skin.SetBlendShapeWeight(1, 30.0f);
    // Two bones lie inside the template's tree and one outside, so both ways of resolving a
    // reference are covered.
    skin.SetBones({&b1.transform(), &b2.transform(), &outside.transform()});
    skin.SetRootBone(&root.transform());

    GameObject& copy = world().Instantiate(tpl);
    auto* c = copy.GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetBlendShapeWeight(1), 30.0f);
    ASSERT_EQ(c->BoneCount(), 3);

    // Every object in this tree has at most one child, so following child 0 leads from root to b1
    // to b2 in the copy.
    Transform& copyRoot = *copy.transform().GetChild(0);
    Transform& copyB1 = *copyRoot.GetChild(0);
    Transform& copyB2 = *copyB1.GetChild(0);
    EXPECT_EQ(c->RootBone(), &copyRoot);
    EXPECT_EQ(c->Bone(0), &copyB1);
    EXPECT_EQ(c->Bone(1), &copyB2);
    EXPECT_EQ(c->Bone(2), &outside.transform()) << "a bone outside the copied tree stays shared";
    EXPECT_EQ(skin.Bone(0), &b1.transform()) << "the template keeps its own bones";
    EXPECT_EQ(c->Bone(3), nullptr);

    // The check waits for a Step, so it does not say at which moment the bone turns null. copyB2
    // must not be used after this, while copyB1 lives on because only its child was destroyed.
    world().Destroy(copyB2.gameObject());
    Step();
    EXPECT_EQ(c->Bone(1), nullptr) << "a destroyed bone reads as gone, never dangling";
    EXPECT_EQ(c->Bone(0), &copyB1);
}

} // namespace
} // namespace wg
