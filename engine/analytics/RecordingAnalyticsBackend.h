#pragma once
// Analytics kept in memory, for tests. It becomes ready when Initialize is called, or only when
// BecomeReady is called if readyOnInitialize is false (a slow SDK).
#include <vector>

#include "engine/analytics/AnalyticsBackend.h"

namespace wg {

class RecordingAnalyticsBackend final : public AnalyticsBackend {
public:
    explicit RecordingAnalyticsBackend(bool readyOnInitialize = true) : _readyOnInitialize(readyOnInitialize) {}

    void Initialize() override {
        ++initializeCount;
        if (_readyOnInitialize) ReportReady();
    }
    void BecomeReady() { ReportReady(); }

    std::vector<AnalyticsLevelReport> reports;
    int initializeCount = 0;

protected:
    void Send(const AnalyticsLevelReport& report) override { reports.push_back(report); }

private:
    bool _readyOnInitialize;
};

} // namespace wg
