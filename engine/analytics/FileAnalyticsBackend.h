#pragma once
// Analytics written to <dataDir>/analytics.jsonl, one JSON object per line:
//   {"event":"level_started","level":3}
// A level type other than regular adds "type", a custom text adds "text". The back end reports
// ready on the frame after Initialize (a real SDK answers later, and the game must not rely on
// it being ready at once). A line that cannot be written is logged and dropped; play goes on.
#include <filesystem>
#include <memory>

#include "engine/analytics/AnalyticsBackend.h"

namespace wg {

class FileAnalyticsBackend final : public AnalyticsBackend {
public:
    explicit FileAnalyticsBackend(std::filesystem::path dataDir);
    ~FileAnalyticsBackend() override;
    FileAnalyticsBackend(const FileAnalyticsBackend&) = delete;
    FileAnalyticsBackend& operator=(const FileAnalyticsBackend&) = delete;

    void Initialize() override;

    std::filesystem::path FilePath() const { return _dir / kFileName; }
    // Lines that could not be written since construction.
    int FailedWriteCount() const { return _failedWrites; }

    static constexpr const char* kFileName = "analytics.jsonl";
    // The line written for a report (without its line break).
    static std::string FormatLine(const AnalyticsLevelReport& report);

protected:
    void Send(const AnalyticsLevelReport& report) override;

private:
    std::filesystem::path _dir;
    bool _initializing = false;
    // Lets the posted ready call tell that the back end is gone.
    std::shared_ptr<FileAnalyticsBackend*> _self;
    int _failedWrites = 0;
};

} // namespace wg
