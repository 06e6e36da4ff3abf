/*
 * Appends each report as one JSON line to a file, creating the folder when needed. Initialize
 * posts the ready call to the current world, so reports pass the base class's ready check only
 * once that event has run.
 */
#include "engine/analytics/FileAnalyticsBackend.h"

#include <utility>

#include "engine/core/Json.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"

namespace wg {

FileAnalyticsBackend::FileAnalyticsBackend(std::filesystem::path dataDir)
    : _dir(std::move(dataDir)), _self(std::make_shared<FileAnalyticsBackend*>(this)) {}

FileAnalyticsBackend::~FileAnalyticsBackend() { *_self = nullptr; }

void FileAnalyticsBackend::Initialize() {
    if (IsReady() || _initializing) return;
    // Stays set, so a second call before the posted event runs doesn't post another.
    _initializing = true;
    World* world = World::Current();
    // With no world there is nothing to post to, so the listeners run inside this call.
    if (!world) {
        ReportReady();
        return;
    }
    std::weak_ptr<FileAnalyticsBackend*> self = _self;
    world->PostPlatformEvent([self] {
        if (auto alive = self.lock(); alive && *alive) (*alive)->ReportReady();
    });
}

std::string FileAnalyticsBackend::FormatLine(const AnalyticsLevelReport& report) {
    Json line;
    line["event"] = EnumName(report.event);
    line["level"] = report.level;
    if (report.type != AnalyticsLevelType::Regular) line["type"] = EnumName(report.type);
    if (!report.customText.empty()) line["text"] = report.customText;
    // Custom texts come from outside: never let a bad byte stop the line.
    return WriteJson(line);
}

void FileAnalyticsBackend::Send(const AnalyticsLevelReport& report) {
    // The error code is ignored: if the folder is still missing, the append below fails and counts
    // the loss.
    std::error_code ec;
    std::filesystem::create_directories(_dir, ec);
    if (!TextFile::Append(FilePath(), FormatLine(report) + "\n")) {
        ++_failedWrites;
        Log::Error("analytics: cannot append to " + FilePath().string() + "; the report is dropped");
    }
}

} // namespace wg
