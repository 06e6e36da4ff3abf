/*
 * Checks that haptic presets played through the current back end reach the recorder with their
 * frame and time, and that nothing is recorded when vibration is unsupported or no back end is
 * installed. The world tests start with the shared recorder as current, and the scoped and
 * destroyed back ends then test how that pointer changes. The reset test runs without a world,
 * since it clears state the fixture relies on.
 */
#include <gtest/gtest.h>

#include "engine/core/StaticState.h"
#include "engine/haptics/HapticsBackend.h"
#include "engine/headless/HeadlessHapticsBackend.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

class HapticsTest : public test::WorldTest {};

TEST_F(HapticsTest, SharedRecorderKeepsEveryPresetWithItsFrame) {
    auto& rec = HeadlessHapticsBackend::Shared();
    EXPECT_EQ(&HapticsBackend::Current(), &rec);
    HapticsBackend::Current().Play(HapticPreset::MediumImpact);
    Step(2);
    HapticsBackend::Current().Play(HapticPreset::Success);
    HapticsBackend::Current().Play(HapticPreset::MediumImpact);

    ASSERT_EQ(rec.Plays().size(), 3u);
    // The first preset comes before any step, so its frame is 0. The other two follow two steps
    // and share frame 2.
    EXPECT_EQ(rec.Plays()[0].frame, 0);
    EXPECT_EQ(rec.Plays()[1].preset, HapticPreset::Success);
    EXPECT_EQ(rec.Plays()[1].frame, 2);
    EXPECT_DOUBLE_EQ(rec.Plays()[1].time, world().Time().unscaledTime);
    EXPECT_EQ(rec.Count(HapticPreset::MediumImpact), 2);
    EXPECT_EQ(rec.Count(HapticPreset::Failure), 0);
}

TEST_F(HapticsTest, UnsupportedDeviceRecordsNothing) {
    auto& rec = HeadlessHapticsBackend::Shared();
    // The flag is read at play time, so changing it on the installed recorder takes effect at
    // once.
    rec.supported = false;
    EXPECT_FALSE(HapticsBackend::Current().IsSupported());
    HapticsBackend::Current().Play(HapticPreset::RigidImpact);
    EXPECT_TRUE(rec.Plays().empty());
}

TEST_F(HapticsTest, ScopedAndVanishedBackEnds) {
    {
        HeadlessHapticsBackend mine;
        ScopedHapticsBackend scope(mine);
        HapticsBackend::Current().Play(HapticPreset::Failure);
        EXPECT_EQ(mine.Count(HapticPreset::Failure), 1);
    }
    EXPECT_EQ(&HapticsBackend::Current(), &HeadlessHapticsBackend::Shared());
    EXPECT_TRUE(HeadlessHapticsBackend::Shared().Plays().empty());

    // Created with new so that it can be deleted while it is still current, which a scoped local
    // would not allow.
    auto* dying = new HeadlessHapticsBackend();
    HapticsBackend::SetCurrent(dying);
    delete dying;
    EXPECT_FALSE(HapticsBackend::Current().IsSupported()) << "none is current: no vibration";
    HapticsBackend::Current().Play(HapticPreset::Success); // reaches nothing
    EXPECT_TRUE(HeadlessHapticsBackend::Shared().Plays().empty());
}

// Outside a world test: a reset in the middle of one would undo the fixture's set-up.
TEST(HeadlessHapticsBackend, ResetEmptiesTheSharedRecorderAndInstallsNone) {
    HeadlessHapticsBackend other;
    HapticsBackend::SetCurrent(&other);
    HeadlessHapticsBackend::Shared().Play(HapticPreset::Success);
    // Changed on purpose, so the reset has something to restore: it must put the flag back as well
    // as empty the list.
    HeadlessHapticsBackend::Shared().supported = false;
    StaticState::ResetAll();
    EXPECT_NE(&HapticsBackend::Current(), &other);
    // With none installed, Current() still returns a usable object, one that reports no support.
    EXPECT_FALSE(HapticsBackend::Current().IsSupported());
    EXPECT_TRUE(HeadlessHapticsBackend::Shared().Plays().empty());
    EXPECT_TRUE(HeadlessHapticsBackend::Shared().supported);
}

TEST(HapticPreset, NamesForLogsAndRecords) {
    EXPECT_EQ(HapticPresetName(HapticPreset::Success), "Success");
    EXPECT_EQ(HapticPresetName(HapticPreset::Failure), "Failure");
    EXPECT_EQ(HapticPresetName(HapticPreset::MediumImpact), "MediumImpact");
    EXPECT_EQ(HapticPresetName(HapticPreset::RigidImpact), "RigidImpact");
}

} // namespace
} // namespace wg
