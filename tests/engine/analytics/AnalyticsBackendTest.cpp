/*
 * Tests the life of an analytics back end: it starts, becomes ready on a later frame, tells its
 * listeners and then takes level reports. The file back end runs against a temporary folder and is
 * driven by stepping the fixture's world, and its output is read back as text. The recording back
 * end becomes ready on request, which lets listener order be tested without frames. The last test
 * covers the process-wide current back end and its fallback.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/analytics/AnalyticsBackend.h"
#include "engine/analytics/FileAnalyticsBackend.h"
#include "engine/analytics/RecordingAnalyticsBackend.h"
#include "tests/engine/prefs/PrefsTestDir.h"
#include "tests/support/WorldFixture.h"

namespace wg {
namespace {

// Binary mode keeps line ends as written, so the comparison is byte for byte. A file that can't be
// opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class AnalyticsBackendTest : public test::WorldTest {};

TEST_F(AnalyticsBackendTest, FileBackendIsReadyOnTheFrameAfterItStarts) {
    test::PrefsTestDir dir;
    FileAnalyticsBackend backend(dir.Path());
    int readyCalls = 0;
    backend.AddReadyListener([&] { ++readyCalls; });
    backend.Initialize();
    // A second call must not schedule a second ready call: readyCalls stays at 1 below.
    backend.Initialize();
    EXPECT_FALSE(backend.IsReady());
    backend.NotifyLevelStarted(AnalyticsLevelType::Regular, 1, nullptr, "");

    Step();
    EXPECT_TRUE(backend.IsReady());
    EXPECT_EQ(readyCalls, 1);
    Step(3);
    EXPECT_EQ(readyCalls, 1);
    // The report made while starting up is dropped, not queued.
    EXPECT_FALSE(dir.Has(FileAnalyticsBackend::kFileName));
}

TEST_F(AnalyticsBackendTest, FileBackendAppendsOneJsonLinePerReport) {
    test::PrefsTestDir dir;
    {
        FileAnalyticsBackend backend(dir.Path());
        backend.Initialize();
        Step();
        int completions = 0;
        // The callback has run by the time the checks are made, with no further frame, and the
        // null callbacks in the other reports are accepted.
        backend.NotifyLevelStarted(AnalyticsLevelType::Regular, 3, [&] { ++completions; }, "");
        backend.NotifyLevelCompleted(AnalyticsLevelType::Regular, 3, nullptr, "");
        EXPECT_EQ(completions, 1);
    }
    {
        // A second run appends to what the first wrote.
        FileAnalyticsBackend backend(dir.Path());
        backend.Initialize();
        Step();
        backend.NotifyLevelFailed(AnalyticsLevelType::Regular, 4, nullptr, "");
    }
    // A regular level with an empty text writes neither "type" nor "text". Both appear only in the
    // bonus line of the next test.
    EXPECT_EQ(ReadAll(dir / FileAnalyticsBackend::kFileName),
              "{\"event\":\"level_started\",\"level\":3}\n"
              "{\"event\":\"level_completed\",\"level\":3}\n"
              "{\"event\":\"level_failed\",\"level\":4}\n");
}

TEST_F(AnalyticsBackendTest, LineNamesOtherTypesAndCustomTexts) {
    EXPECT_EQ(FileAnalyticsBackend::FormatLine({AnalyticsLevelEvent::Completed, AnalyticsLevelType::Bonus, 7, "x\"y"}),
              "{\"event\":\"level_completed\",\"level\":7,\"type\":\"bonus\",\"text\":\"x\\\"y\"}");
    // Bad bytes in a custom text are replaced, never thrown.
    EXPECT_NO_THROW(FileAnalyticsBackend::FormatLine(
        {AnalyticsLevelEvent::Started, AnalyticsLevelType::Regular, 1, std::string("\xff\xfe", 2)}));
}

TEST_F(AnalyticsBackendTest, UnwritableFolderIsLoggedAndPlayGoesOn) {
    test::PrefsTestDir dir;
    // A plain file stands where the back end expects its folder, so writing inside it fails
    // whatever the user's rights are.
    dir.Write("blocker", "a file where the folder should be");
    FileAnalyticsBackend backend(dir / "blocker");
    backend.Initialize();
    Step();
    backend.NotifyLevelStarted(AnalyticsLevelType::Regular, 1, nullptr, "");
    // The failure is counted and logged once, and the report call itself returns normally.
    EXPECT_EQ(backend.FailedWriteCount(), 1);
    EXPECT_EQ(log.CountContaining(LogLevel::Error, "analytics"), 1u);
}

TEST_F(AnalyticsBackendTest, DestroyedBeforeItsReadyFrameIsNeverCalledBack) {
    test::PrefsTestDir dir;
    bool called = false;
    {
        // The inner scope destroys the back end between Initialize() and the next step, while its
        // ready call is still pending.
        FileAnalyticsBackend backend(dir.Path());
        backend.AddReadyListener([&] { called = true; });
        backend.Initialize();
    }
    Step(2);
    EXPECT_FALSE(called);
}

TEST_F(AnalyticsBackendTest, ListenersAddedLateOrRemovedBehaveAsOwnersExpect) {
    // With false, Initialize() alone does not make this back end ready; BecomeReady() does.
    RecordingAnalyticsBackend backend(false);
    int first = 0, removed = 0, late = 0;
    backend.AddReadyListener([&] { ++first; });
    const int id = backend.AddReadyListener([&] { ++removed; });
    backend.RemoveReadyListener(id);
    backend.Initialize();
    EXPECT_EQ(first, 0);
    backend.BecomeReady();
    backend.BecomeReady();
    // The back end is already ready, so this listener is called at once. The second BecomeReady()
    // before it called nobody again, so first stays at 1.
    backend.AddReadyListener([&] { ++late; });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(late, 1);
}

TEST_F(AnalyticsBackendTest, DefaultBackendNeverBecomesReady) {
    AnalyticsBackend& fallback = Analytics::Backend();
    bool called = false;
    const int id = fallback.AddReadyListener([&] { called = true; });
    fallback.Initialize();
    Step(3);
    EXPECT_FALSE(called);
    // The fallback outlives this test and the listener captures a local by reference, so it has to
    // be removed here.
    fallback.RemoveReadyListener(id);

    RecordingAnalyticsBackend recorder;
    Analytics::SetBackend(&recorder);
    EXPECT_EQ(&Analytics::Backend(), &recorder);
    // Null brings back the same fallback object, and it also drops the pointer to the local
    // recorder before that is destroyed.
    Analytics::SetBackend(nullptr);
    EXPECT_EQ(&Analytics::Backend(), &fallback);
}

} // namespace
} // namespace wg
