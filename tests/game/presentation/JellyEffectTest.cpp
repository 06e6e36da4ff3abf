#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/presentation/JellyEffectBones.h"
#include "game/presentation/JellyEffectDeviationProvider.h"
#include "tests/support/GameFixture.h"

namespace wg {
namespace {

constexpr float kDt60 = 1.0f / 60.0f;

struct WobbleConstants {
    float delta = 0.5f;     // deltaDistanceForMaxDeviation
    float moveBack = 12.0f; // moveBackLerp
    float damping = 0.5f;   // moveBackDeceleration
};

// A board object with one jelly under it; tests move the board, as a slide moves a line.
class JellyEffectTest : public test::GameWorldTest {
protected:
    void Build(const WobbleConstants& c = {}) {
        board = &world().CreateObject("Board");
        jelly = &world().CreateObject("Jelly", &board->transform());
        effect = &jelly->AddComponent<JellyEffectDeviationProvider>();
        effect->deltaDistanceForMaxDeviation = c.delta;
        effect->moveBackLerp = c.moveBack;
        effect->moveBackDeceleration = c.damping;
    }

    // One frame in which the board has moved by (dx, 0, dz).
    void MoveFrame(float dx, float dz = 0.0f, float dt = kDt60) {
        Transform& t = board->transform();
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(dx, 0.0f, dz));
        Step(1, dt);
    }

    glm::vec2 C() const { return effect->NormalizedDeviation(); }
    glm::vec2 M() const { return effect->MoveBackTarget(); }

    GameObject* board = nullptr;
    GameObject* jelly = nullptr;
    JellyEffectDeviationProvider* effect = nullptr;
};

TEST_F(JellyEffectTest, MotionAccumulatesUpToOnePerAxis) {
    Build();
    MoveFrame(0.25f);
    EXPECT_FLOAT_EQ(C().x, 0.5f);
    EXPECT_FLOAT_EQ(C().y, 0.0f);
    MoveFrame(0.25f);
    EXPECT_FLOAT_EQ(C().x, 1.0f);
    MoveFrame(0.0f, -0.5f); // one full frame of motion towards -z
    EXPECT_FLOAT_EQ(C().x, 1.0f);
    EXPECT_FLOAT_EQ(C().y, -1.0f);
    // A frame far beyond the full deviation still only adds one.
    MoveFrame(-5.0f);
    EXPECT_FLOAT_EQ(C().x, 0.0f);
}

TEST_F(JellyEffectTest, TinyMotionCountsAsStillAndStartsTheSwingBack) {
    Build();
    MoveFrame(0.25f);
    EXPECT_FALSE(effect->IsMoveBackRunning());
    MoveFrame(0.04f); // a = 0.08, a^2 = 0.0064 <= 0.01
    EXPECT_TRUE(effect->IsMoveBackRunning());
    EXPECT_FLOAT_EQ(M().x, -0.25f);
}

TEST_F(JellyEffectTest, SwingBackOvershootsShrinksAndSettles) {
    Build({0.5f, 12.0f, 0.5f});
    MoveFrame(0.4f); // C = (0.8, 0)
    ASSERT_FLOAT_EQ(C().x, 0.8f);

    std::vector<float> targets;
    for (int frame = 0; frame < 600; ++frame) {
        Step();
        if (targets.empty() || targets.back() != M().x) {
            // The target flips only once the deviation has come within 0.1 of the previous one
            // (the same frame then takes one step towards the new target).
            if (!targets.empty()) {
                EXPECT_LE(std::fabs(C().x - targets.back()), 0.1f + 0.2f * std::fabs(M().x - targets.back()) + 1e-4f)
                    << "frame " << frame;
            }
            targets.push_back(M().x);
        }
    }
    // -0.4, 0.2, -0.1, ...: each swing half as far as the last, to the other side, until the
    // target or the deviation is too small to swing on.
    ASSERT_GE(targets.size(), 3u) << ::testing::PrintToString(targets);
    EXPECT_NEAR(targets[0], -0.4f, 1e-6f);
    for (std::size_t i = 1; i < targets.size(); ++i) EXPECT_NEAR(targets[i], -0.5f * targets[i - 1], 1e-6f) << i;
    EXPECT_FALSE(effect->IsMoveBackRunning());
    const float m2 = M().x * M().x;
    const float c2 = glm::dot(C(), C());
    EXPECT_TRUE(m2 <= 0.001f || c2 <= 0.001f) << M().x << " " << C().x;
    EXPECT_GT(m2, 0.0f); // not reset to zero: it ended by itself
    const glm::vec2 rest = C();
    Step(120);
    EXPECT_EQ(C(), rest);
    EXPECT_FALSE(effect->IsMoveBackRunning());
    // The next motion carries on from the mirror of the last target.
    const float mirror = -M().x;
    MoveFrame(0.1f);
    EXPECT_NEAR(C().x, 0.2f + mirror, 1e-5f);
}

TEST_F(JellyEffectTest, WeakSwingEndsAtOnceAndKeepsTheDeviation) {
    Build({0.5f, 12.0f, 0.02f});
    MoveFrame(0.4f);
    Step(); // still: the first target (-0.016, 0) is too small to swing to
    EXPECT_FALSE(effect->IsMoveBackRunning());
    Step(60);
    EXPECT_FLOAT_EQ(C().x, 0.8f);
    MoveFrame(0.1f);
    EXPECT_NEAR(C().x, 0.2f + 0.016f, 1e-5f);
}

TEST_F(JellyEffectTest, MotionDuringASwingContinuesFromTheMirroredTarget) {
    Build({0.5f, 12.0f, 0.5f});
    MoveFrame(0.4f);
    Step(3);
    ASSERT_TRUE(effect->IsMoveBackRunning());
    ASSERT_FLOAT_EQ(M().x, -0.4f);
    MoveFrame(-0.1f); // a = -0.2, base = 0.4
    EXPECT_FALSE(effect->IsMoveBackRunning());
    EXPECT_NEAR(C().x, 0.2f, 1e-5f);
}

// A damping of 1 or more would swing forever (and with the target next to the deviation, flip
// forever inside one frame): it means no swing-back at all.
TEST_F(JellyEffectTest, DampingOfOneOrMoreNeverSwingsBack) {
    for (float damping : {1.0f, 1.5f}) {
        SCOPED_TRACE(damping);
        Build({0.5f, 12.0f, damping});
        MoveFrame(0.4f);
        Step(300);
        EXPECT_FALSE(effect->IsMoveBackRunning());
        EXPECT_FLOAT_EQ(C().x, 0.8f);
        MoveFrame(0.1f);
        EXPECT_NEAR(C().x, 1.0f, 1e-5f); // 0.2 on top of where it stood, clamped
    }
}

TEST_F(JellyEffectTest, TargetFlipsAtMostOncePerFrame) {
    // Damping close to 1 with a small deviation: every new target lands next to the deviation.
    Build({1.0f, 12.0f, 0.95f});
    MoveFrame(0.2f);
    MoveFrame(-0.155f); // C = (0.045, 0), still moving
    ASSERT_NEAR(C().x, 0.045f, 1e-5f);
    Step(); // still: the swing starts; its first target is already within reach
    const float k = 0.95f;
    const float first = -k * 0.045f;
    EXPECT_TRUE(std::fabs(M().x - first) < 1e-6f || std::fabs(M().x - -k * first) < 1e-6f) << M().x;
    for (int frame = 0; frame < 120; ++frame) {
        const float before = M().x;
        Step();
        const float after = M().x;
        EXPECT_TRUE(std::fabs(after - before) < 1e-7f || std::fabs(after - -k * before) < 1e-6f)
            << "frame " << frame << ": " << before << " -> " << after;
    }
    EXPECT_FALSE(effect->IsMoveBackRunning());
}

TEST_F(JellyEffectTest, SwitchedOffJumpIsNotReadAsMotion) {
    Build();
    Step();
    effect->SetIsEffectEnabled(false);
    jelly->transform().SetLocalPosition({0.5f, 0.0f, 0.0f}); // a forced extension's half-cell jump
    effect->SetIsEffectEnabled(true);
    Step(5);
    EXPECT_EQ(C(), glm::vec2(0.0f));
    EXPECT_FALSE(effect->IsMoveBackRunning());
}

TEST_F(JellyEffectTest, ResetForgetsTheSwingAndTheDeviation) {
    Build();
    MoveFrame(0.4f);
    Step(2);
    ASSERT_TRUE(effect->IsMoveBackRunning());
    int resets = 0;
    struct Counter {
        int* count;
        void On() { ++*count; }
    } counter{&resets};
    effect->onReset.Subscribe<&Counter::On>(&counter);
    effect->ResetEffect();
    effect->onReset.Unsubscribe<&Counter::On>(&counter);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(effect->IsMoveBackRunning());
    EXPECT_EQ(C(), glm::vec2(0.0f));
    Step(30);
    EXPECT_EQ(C(), glm::vec2(0.0f));
}

// The same motion in seconds gives the same wobble whatever the frame time.
TEST_F(JellyEffectTest, RestStateDoesNotDependOnTheFrameRate) {
    struct Run {
        glm::vec2 peak;
        glm::vec2 rest;
        glm::vec3 bone;
        float settleSeconds;
    };
    auto run = [&](float dt) {
        Build({0.1f, 10.0f, 0.5f});
        auto& bones = jelly->AddComponent<JellyEffectBones>();
        GameObject& bone = world().CreateObject("Bone", &jelly->transform());
        bones.jellyEffectDeviationProvider = effect;
        bones.effectLerp = 8.0f;
        bones.bones.push_back({bone.Ref(), 0.2f, 10.0f});
        Step(1, dt);
        // 0.1 s at 3 units/s along +x and 0.6 units/s along +z.
        const int moving = static_cast<int>(std::lround(0.1f / dt));
        for (int i = 0; i < moving; ++i) MoveFrame(3.0f * dt, 0.6f * dt, dt);
        Run r{C(), {}, {}, 0.0f};
        float t = 0.0f;
        while (t < 4.0f) {
            Step(1, dt);
            t += dt;
            if (r.settleSeconds == 0.0f && !effect->IsMoveBackRunning()) r.settleSeconds = t;
        }
        r.rest = C();
        r.bone = bone.transform().LocalPosition();
        world().Destroy(*board);
        Step(1, dt);
        return r;
    };
    const Run reference = run(1.0f / 60.0f);
    EXPECT_NEAR(reference.peak.x, 1.0f, 1e-5f);
    EXPECT_NEAR(reference.peak.y, 0.6f, 1e-4f);
    EXPECT_GT(glm::length(reference.rest), 0.0f);
    for (float dt : {1.0f / 30.0f, 1.0f / 120.0f}) {
        SCOPED_TRACE(1.0f / dt);
        const Run r = run(dt);
        EXPECT_NEAR(r.peak.x, reference.peak.x, 1e-4f);
        EXPECT_NEAR(r.peak.y, reference.peak.y, 1e-3f);
        EXPECT_NEAR(r.rest.x, reference.rest.x, 0.03f);
        EXPECT_NEAR(r.rest.y, reference.rest.y, 0.03f);
        EXPECT_NEAR(r.bone.x, reference.bone.x, 0.01f);
        EXPECT_NEAR(r.bone.z, reference.bone.z, 0.01f);
        EXPECT_NEAR(r.settleSeconds, reference.settleSeconds, 0.15f);
    }
}

TEST(JellyEffectFrameLerp, MatchesSixtyHertzAndComposes) {
    EXPECT_NEAR(JellyEffectDeviationProvider::FrameLerp(12.0f, 1.0f / 60.0f), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(JellyEffectDeviationProvider::FrameLerp(90.0f, 1.0f / 60.0f), 1.0f);
    EXPECT_FLOAT_EQ(JellyEffectDeviationProvider::FrameLerp(12.0f, 0.0f), 0.0f);
    // Two 120 Hz frames leave what one 60 Hz frame leaves.
    const float half = JellyEffectDeviationProvider::FrameLerp(12.0f, 1.0f / 120.0f);
    EXPECT_NEAR((1.0f - half) * (1.0f - half), 0.8f, 1e-6f);
}

// --- bones

class JellyBonesTest : public JellyEffectTest {
protected:
    void BuildBones(float effectLerp) {
        Build();
        bones = &jelly->AddComponent<JellyEffectBones>();
        bones->effectLerp = effectLerp;
        bones->jellyEffectDeviationProvider = effect;
        for (float maxPosition : {0.1f, 0.3f}) {
            GameObject& b = world().CreateObject("Bone", &jelly->transform());
            b.transform().SetLocalPosition({0.0f, maxPosition * 2.0f, 0.0f});
            bones->bones.push_back({b.Ref(), maxPosition, 20.0f});
            boneObjects.push_back(&b);
        }
    }
    JellyEffectBones* bones = nullptr;
    std::vector<GameObject*> boneObjects;
};

TEST_F(JellyBonesTest, BonesLagOppositeToTheMotionAndTilt) {
    BuildBones(60.0f); // a whole step per 60 Hz frame
    MoveFrame(0.5f, 0.0f); // C = (1, 0)
    for (std::size_t i = 0; i < boneObjects.size(); ++i) {
        const Transform& t = boneObjects[i]->transform();
        EXPECT_NEAR(t.LocalPosition().x, -bones->bones[i].maxPosition, 1e-5f);
        EXPECT_NEAR(t.LocalPosition().z, 0.0f, 1e-5f);
        EXPECT_NEAR(t.LocalPosition().y, bones->bones[i].maxPosition * 2.0f, 1e-6f); // height kept
        const glm::quat expected = Rotation::Euler({0.0f, 0.0f, 20.0f});
        EXPECT_NEAR(std::fabs(glm::dot(t.Rotation(), expected)), 1.0f, 1e-5f);
    }
    MoveFrame(0.0f, 0.5f); // motion along +z: lag towards -z, tilt about x
    const Transform& top = boneObjects[1]->transform();
    EXPECT_NEAR(top.LocalPosition().z, -0.3f, 1e-5f);
    EXPECT_NEAR(std::fabs(glm::dot(top.Rotation(), Rotation::Euler({-20.0f, 0.0f, 20.0f}))), 1.0f, 1e-5f);
}

TEST_F(JellyBonesTest, SmoothingFollowsPartWayAndResetSnapsToRest) {
    BuildBones(12.0f);
    MoveFrame(0.5f);
    const float x = boneObjects[1]->transform().LocalPosition().x;
    EXPECT_NEAR(x, -0.3f * 0.2f, 1e-5f);
    effect->ResetEffect();
    for (GameObject* b : boneObjects) {
        EXPECT_NEAR(b->transform().LocalPosition().x, 0.0f, 1e-6f);
        EXPECT_NEAR(b->transform().LocalPosition().z, 0.0f, 1e-6f);
        EXPECT_NEAR(std::fabs(glm::dot(b->transform().Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
    }
}

TEST_F(JellyBonesTest, DestroyedBoneIsSkipped) {
    BuildBones(60.0f);
    world().Destroy(*boneObjects[0]);
    Step();
    MoveFrame(0.5f);
    EXPECT_NEAR(boneObjects[1]->transform().LocalPosition().x, -0.3f, 1e-5f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

} // namespace
} // namespace wg
