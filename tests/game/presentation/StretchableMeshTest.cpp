/*
 * Checks that StretchableMesh turns a two-axis extend size into two blend shape weights, 100 for
 * each unit and without the sign. The fixture puts the mesh and its renderer on one object and
 * links them by hand; the tests then set sizes and read the weights back from the renderer.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/presentation/StretchableMesh.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

class StretchableMeshTest : public test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        GameObject& o = world().CreateObject("Jelly");
        renderer = &o.AddComponent<SkinnedMeshRenderer>();
        renderer->SetBlendShapeCount(2);
        mesh = &o.AddComponent<StretchableMesh>();
        mesh->skinRenderer = renderer;
    }
    float Horizontal() const { return renderer->GetBlendShapeWeight(StretchableMesh::HorizontalStretchBlendShapeIndex); }
    float Vertical() const { return renderer->GetBlendShapeWeight(StretchableMesh::VerticalStretchBlendShapeIndex); }

    SkinnedMeshRenderer* renderer = nullptr;
    StretchableMesh* mesh = nullptr;
};

TEST_F(StretchableMeshTest, WeightsFollowTheExtendSizeWhateverItsSign) {
    struct Case {
        glm::vec2 size;
        float horizontal;
        float vertical;
    };
    const Case cases[] = {
        {{0, 0}, 0, 0}, {{1, 0}, 100, 0}, {{0, 2}, 0, 200}, {{-2, 1}, 200, 100}, {{0.25f, -0.5f}, 25, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << ", " << c.size.y);
        mesh->SetExtendSize(c.size);
        // The size keeps its sign although the weight drops it: -2 reads back as -2 and gives a
        // weight of 200.
        EXPECT_EQ(mesh->ExtendSize(), c.size);
        EXPECT_FLOAT_EQ(Horizontal(), c.horizontal);
        EXPECT_FLOAT_EQ(Vertical(), c.vertical);
    }
}

TEST_F(StretchableMeshTest, IncreasesAddUpAndAxesAreSeparate) {
    mesh->SetHorizontalExtendSize(1.0f);
    mesh->SetVerticalExtendSize(-1.0f);
    EXPECT_EQ(mesh->ExtendSize(), glm::vec2(1.0f, -1.0f));
    // Overlapping extension animations add their steps.
    for (int i = 0; i < 4; ++i) mesh->IncreaseExtendSize({0.25f, 0.5f});
    // From (1, -1), four steps of (0.25, 0.5) lead to (2, 1), the vertical size passing through 0.
    // These fractions are exact in binary, so plain equality holds.
    EXPECT_EQ(mesh->ExtendSize(), glm::vec2(2.0f, 1.0f));
    EXPECT_FLOAT_EQ(Horizontal(), 200.0f);
    EXPECT_FLOAT_EQ(Vertical(), 100.0f);
}

TEST_F(StretchableMeshTest, WithoutARendererTheSizeIsKeptAndReported) {
    mesh->skinRenderer = nullptr;
    mesh->SetExtendSize({1.0f, 0.0f});
    EXPECT_EQ(mesh->ExtendSize(), glm::vec2(1.0f, 0.0f));
    // At least one, because the number of reports for a single call is not part of the rule.
    EXPECT_GE(log.CountContaining(LogLevel::Error, "no skinned mesh renderer"), 1u);
}

} // namespace
} // namespace wg
