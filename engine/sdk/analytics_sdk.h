// The analytics SDK: initialise, design events (a name) and progression events (a status and
// one progression name). The desktop back end keeps every call in memory, in order, and
// appends each as one JSON object per line to analytics.jsonl in the data folder:
//   {"call":"initialize"}
//   {"call":"design","name":"app_launch"}
//   {"call":"progression","status":"start","name":"level_0"}
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine_module.h"

namespace engine {

class Engine;

enum class ProgressionStatus : std::uint8_t { Start, Fail, Complete };
const char* ProgressionStatusName(ProgressionStatus status);  // "start", "fail", "complete"

struct AnalyticsRecord {
    enum class Kind : std::uint8_t { Initialize, Design, Progression };
    Kind kind = Kind::Design;
    ProgressionStatus status = ProgressionStatus::Start;  // progression events only
    std::string name;                                     // event or progression name
};

class AnalyticsSdk final : public EngineModule {
public:
    explicit AnalyticsSdk(Engine& engine);

    // The running engine's SDK; without one, a misuse that stops.
    static AnalyticsSdk& Current();

    void Initialize();
    bool IsInitialized() const { return initialized_; }
    void DesignEvent(const std::string& name);
    void ProgressionEvent(ProgressionStatus status, const std::string& progression);

    const std::vector<AnalyticsRecord>& Records() const { return records_; }
    // The names of the design events, in order.
    std::vector<std::string> DesignEventNames() const;
    void ClearRecords() { records_.clear(); }
    const std::string& LogPath() const { return logPath_; }

private:
    void Record(AnalyticsRecord record);

    std::vector<AnalyticsRecord> records_;
    std::string logPath_;
    bool initialized_ = false;
};

}  // namespace engine
