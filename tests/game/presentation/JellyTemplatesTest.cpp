/*
 * Checks the objects JellyTemplates builds from the presentation settings: the jelly, its block
 * and the rocket model. The jelly and block tests also copy the template with Instantiate, because
 * the pointers between parts must lead to the copy's own parts and not back to the template. The
 * last test steps a board full of wobbling jellies and requires that no heap allocation happens
 * once the pools are warm.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/framework/SettingsAssetManager.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyEffectBones.h"
#include "game/presentation/JellyEffectDeviationProvider.h"
#include "game/presentation/JellyTemplates.h"
#include "game/presentation/JellyView.h"
#include "game/presentation/PresentationSettings.h"
#include "game/presentation/SimpleColorMaterialProvider.h"
#include "game/presentation/StretchableMesh.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

class JellyTemplatesTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        settings = SettingsAssetManager::GetSettingsAsset<PresentationSettings>();
        // The captured log is printed on failure, which helps show why the settings asset did not
        // load. The test body is then skipped, so tests use the pointer unchecked.
        ASSERT_NE(settings, nullptr) << log.Joined();
    }
    const PresentationSettings* settings = nullptr;
};

TEST_F(JellyTemplatesTest, JellyCarriesItsPartsAndACopyPointsAtItsOwn) {
    GameObject& rocket = JellyTemplates::CreateRocketModel(world(), *settings);
    // The cell size of 0.8 must turn up as the mesh's x and z scale, which the checks below read.
    GameObject& jelly = JellyTemplates::CreateJelly(world(), *settings, 0.8f, &rocket);
    Transform* mesh = JellyTemplates::FindChild(jelly.transform(), JellyTemplates::kMeshName);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(JellyTemplates::FindChild(jelly.transform(), JellyTemplates::kBombParentName), nullptr);
    EXPECT_FLOAT_EQ(mesh->LocalScale().x, 0.8f); // one cell wide
    EXPECT_FLOAT_EQ(mesh->LocalScale().z, 0.8f);
    auto* renderer = mesh->gameObject().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->BlendShapeCount(), 2);
    EXPECT_EQ(renderer->BoneCount(), static_cast<int>(settings->jellyBones.bones.size()));
    ASSERT_NE(jelly.GetComponent<StretchableMesh>(), nullptr);
    ASSERT_NE(jelly.GetComponent<JellyEffectDeviationProvider>(), nullptr);
    ASSERT_NE(jelly.GetComponent<JellyEffectBones>(), nullptr);
    ASSERT_NE(jelly.GetComponent<JellyView>(), nullptr);
    EXPECT_EQ(jelly.GetComponent<JellyEffectDeviationProvider>()->moveBackDeceleration,
              settings->jellyEffect.moveBackDeceleration);

    // From here on each pointer is compared with the part found on the copy. One still aimed at
    // the template would let a copy stretch or wobble another object.
    GameObject& copy = world().Instantiate(jelly);
    Transform* copyMesh = JellyTemplates::FindChild(copy.transform(), JellyTemplates::kMeshName);
    ASSERT_NE(copyMesh, nullptr);
    auto* copyRenderer = copyMesh->gameObject().GetComponent<SkinnedMeshRenderer>();
    auto* effect = copy.GetComponent<JellyEffectDeviationProvider>();
    auto* stretch = copy.GetComponent<StretchableMesh>();
    auto* bones = copy.GetComponent<JellyEffectBones>();
    auto* view = copy.GetComponent<JellyView>();
    EXPECT_EQ(stretch->skinRenderer, copyRenderer);
    EXPECT_EQ(bones->jellyEffectDeviationProvider, effect);
    EXPECT_EQ(view->jellyRenderer, copyRenderer);
    EXPECT_EQ(view->stretchableMesh, stretch);
    EXPECT_EQ(view->jellyEffect, effect);
    ASSERT_EQ(bones->bones.size(), settings->jellyBones.bones.size());
    // The bone list and the renderer's bones must keep the same order, since entry i is expected
    // to move skin bone i.
    for (std::size_t i = 0; i < bones->bones.size(); ++i) {
        GameObject* bone = bones->bones[i].transform.Get();
        ASSERT_NE(bone, nullptr);
        EXPECT_TRUE(bone->transform().IsChildOf(copy.transform())) << i;
        EXPECT_EQ(copyRenderer->Bone(static_cast<int>(i)), &bone->transform());
    }

    // The copy's stretch and wobble act on the copy only.
    stretch->SetExtendSize({1.0f, 0.0f});
    EXPECT_FLOAT_EQ(copyRenderer->GetBlendShapeWeight(0), settings->stretch.blendShapeWeightPerCell);
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 0.0f);
    // The wobble reads the change of position over a step. Moving towards +x gives a positive
    // deviation, and the bones lag behind, so the last one ends at a negative local x.
    copy.transform().SetPosition({1.0f, 0.0f, 0.0f});
    Step();
    EXPECT_GT(effect->NormalizedDeviation().x, 0.0f);
    EXPECT_LT(bones->bones.back().transform.Get()->transform().LocalPosition().x, 0.0f);
}

TEST_F(JellyTemplatesTest, BlockIsOneBlockViewWideOnTheRaycastLayer) {
    GameObject& block = JellyTemplates::CreateJellyBlock(world(), *settings, 2.4f);
    // The layer is looked up by name and must survive copying as well, or raycasts limited to that
    // layer would miss the spawned blocks.
    EXPECT_EQ(block.Layer(), Layers::NameToLayer("JellyBlock"));
    auto* collider = block.GetComponent<BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FLOAT_EQ(collider->size.x, 2.4f);
    EXPECT_FLOAT_EQ(collider->size.z, 2.4f);
    EXPECT_FLOAT_EQ(collider->size.y, settings->jellyBlockTemplate.colliderHeight);

    GameObject& copy = world().Instantiate(block);
    EXPECT_EQ(copy.Layer(), Layers::NameToLayer("JellyBlock"));
    auto* jellyBlock = copy.GetComponent<JellyBlock>();
    ASSERT_NE(jellyBlock, nullptr);
    EXPECT_EQ(jellyBlock->mainBlockViewParent, JellyTemplates::FindChild(copy.transform(), JellyTemplates::kMainBlockViewName));
    EXPECT_EQ(jellyBlock->portalBlockViewParent,
              JellyTemplates::FindChild(copy.transform(), JellyTemplates::kPortalBlockViewName));
    // Two null pointers would also compare equal above, so this makes sure the main parent was
    // really found.
    EXPECT_NE(jellyBlock->mainBlockViewParent, nullptr);
}

TEST_F(JellyTemplatesTest, RocketModelHasAMeshAndATrail) {
    GameObject& rocket = JellyTemplates::CreateRocketModel(world(), *settings);
    auto* renderer = rocket.GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    // Compares the mesh handle itself: the model has to use the mesh from the settings, not a
    // lookalike.
    EXPECT_EQ(renderer->mesh, settings->rocketModelTemplate.mesh);
    ASSERT_NE(renderer->sharedMaterial, nullptr);
    Transform* trail = JellyTemplates::FindChild(rocket.transform(), JellyTemplates::kTrailName);
    ASSERT_NE(trail, nullptr);
    auto* particles = trail->gameObject().GetComponent<ParticleSystem>();
    ASSERT_NE(particles, nullptr);
    // The trail must not start by itself when the model appears; something has to play it
    // explicitly.
    EXPECT_FALSE(particles->playOnAwake);
}

// Wobbling jellies and running highlight blends cost no heap allocation per frame.
TEST_F(JellyTemplatesTest, WobbleAndHighlightDoNotAllocatePerFrame) {
    GameObject& jellyTemplate = JellyTemplates::CreateJelly(world(), *settings, 1.0f, nullptr);
    GameObject& board = world().CreateObject("Board");
    // All copies hang under one board, so moving the board sets all 24 wobbling together. This
    // template is built without a rocket model.
    for (int i = 0; i < 24; ++i) world().Instantiate(jellyTemplate, &board.transform());
    ColorMaterial red;
    red.colorType = JellyColorType::red;
    red.colorSharedMaterial = std::make_shared<Material>("red");
    SimpleColorMaterialProvider provider({red}, {0.2f, 0.2f});

    // Starts both highlight blends, shifts the board for 12 frames, then leaves it still for the
    // given number of frames so the swing-back runs too.
    auto cycle = [&](int frames) {
        provider.AnimateHighlightMaterials();
        provider.AnimateNonHighlightMaterials();
        for (int f = 0; f < 12; ++f) {
            board.transform().SetPosition(board.transform().Position() + glm::vec3(0.05f, 0.0f, 0.02f));
            Step();
        }
        Step(frames);
    };
    // Runs 132 frames before counting begins, so first-time allocations, including those for
    // starting the blends, are not measured.
    cycle(120); // warm the pools
    test::AllocationScope scope;
    // Taken as a baseline, so only allocations made after this point count towards the result.
    const uint64_t before = scope.Count();
    // Moves the board back by the same 12 steps, 0.6 in x and 0.24 in z, which wakes the wobble
    // again inside the measured part.
    for (int f = 0; f < 12; ++f) {
        board.transform().SetPosition(board.transform().Position() - glm::vec3(0.05f, 0.0f, 0.02f));
        Step();
    }
    // Together with the 12 moving frames this makes 600 measured frames, so even a rare
    // allocation, such as a container growing late, would fail the test.
    Step(588);
    EXPECT_EQ(scope.Count() - before, 0u);
}

} // namespace
} // namespace wg
