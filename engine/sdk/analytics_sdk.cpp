/*
 * Records analytics calls locally. The three public calls each build a record and hand it to
 * Record, which stores it in memory and then, if the engine has a data folder, appends it to a log
 * as one JSON line. Nothing checks that Initialize came first, so events are recorded in whatever
 * order the game sends them.
 */
#include "engine/sdk/analytics_sdk.h"
#include "engine/core/misuse.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/storage/data_folder_sync.h"

namespace engine {

namespace {
const bool kAnalyticsRegistered = RegisterModule(710, [](Engine& engine) -> std::unique_ptr<EngineModule> {
    return std::make_unique<AnalyticsSdk>(engine);
});
}  // namespace

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Fail:
            return "fail";
        case ProgressionStatus::Complete:
            return "complete";
    }
    // Reached only by a value outside the enum; the switch returns for each named status.
    return "start";
}

AnalyticsSdk::AnalyticsSdk(Engine& engine) {
    // Without a data folder the path stays empty, which Record takes as memory only.
    if (!engine.Options().dataDir.empty())
        logPath_ = (std::filesystem::path(engine.Options().dataDir) / "analytics.jsonl").string();
}

AnalyticsSdk& AnalyticsSdk::Current() {
    AnalyticsSdk* sdk = Engine::Current().Module<AnalyticsSdk>();
    VELKAR_MISUSE_STOP_IF(!sdk, "AnalyticsSdk::Current: the running engine has no analytics SDK");
    return *sdk;
}

void AnalyticsSdk::Initialize() {
    initialized_ = true;
    // A repeated call adds another record; the flag simply stays true.
    Record({AnalyticsRecord::Kind::Initialize, ProgressionStatus::Start, {}});
}

void AnalyticsSdk::DesignEvent(const std::string& name) {
    Record({AnalyticsRecord::Kind::Design, ProgressionStatus::Start, name});
}

void AnalyticsSdk::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    Record({AnalyticsRecord::Kind::Progression, status, progression});
}

std::vector<std::string> AnalyticsSdk::DesignEventNames() const {
    std::vector<std::string> names;
    for (const AnalyticsRecord& record : records_) {
        if (record.kind == AnalyticsRecord::Kind::Design) names.push_back(record.name);
    }
    return names;
}

void AnalyticsSdk::Record(AnalyticsRecord record) {
    // Stored before any file work, so a failed append still leaves the record in memory.
    records_.push_back(record);
    if (logPath_.empty()) return;
    nlohmann::json line;
    switch (record.kind) {
        case AnalyticsRecord::Kind::Initialize:
            line["call"] = "initialize";
            break;
        case AnalyticsRecord::Kind::Design:
            line["call"] = "design";
            line["name"] = record.name;
            break;
        case AnalyticsRecord::Kind::Progression:
            line["call"] = "progression";
            line["status"] = ProgressionStatusName(record.status);
            line["name"] = record.name;
            break;
    }
    // Opened and closed for each record, so a line does not wait in a buffer for later ones. The
    // JSON library sorts keys by default: a progression line reads call, name, status.
    std::ofstream out(logPath_, std::ios::app);
    out << line.dump() << '\n';
    out.close();
    // Checked after close, because buffered text may reach the disk only then and fail there.
    if (!out) {
        log::Warning("analytics: cannot append to {}", logPath_);
        return;
    }
    DataFolderSync::Written();
}

}  // namespace engine
