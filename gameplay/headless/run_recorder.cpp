/*
 * Opens a record each time a different level manager shows up and turns all the records into a
 * JSON report. EndFrame is the per-frame step: it hooks the new manager's win and lose events,
 * refreshes the newest run until that has a result, then looks for sounds that started. Events
 * feed the same state in between: OnResult fixes the newest run's values, and the sound
 * subscription fills the list that WatchSounds adds to. ReportJson reads it all, together with the
 * analytics and haptics logs.
 */
#include "gameplay/headless/run_recorder.h"

#include <nlohmann/json.hpp>

#include <fstream>

#include "appcore/persistence/data_container.h"
#include "appcore/persistence/data_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/sdk/analytics_sdk.h"
#include "engine/sdk/haptics_package.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/path/player_path_follower.h"
#include "gameplay/player/player.h"
#include "gameplay/player/player_movement.h"
#include "gameplay/services.h"

namespace Velkar {
namespace {

// Takes the getter as a member pointer so that both stored values share one null check. An empty
// result means no live container, which is not the same as a stored 0.
std::optional<int> Stored(int (AppCore::DataContainer::*read)() const) {
    AppCore::DataContainer* data = AppCore::DataManager::LiveDataContainer();
    if (!data) return std::nullopt;
    return (data->*read)();
}

// Visits a parent before its children. The visitor is passed down as an lvalue, so one instance
// serves the whole tree.
template <class F>
void ForEachObject(engine::Object& object, F&& visit) {
    visit(object);
    for (engine::Object* child : object.Children())
        ForEachObject(*child, visit);
}

}  // namespace

RunRecorder::RunRecorder(engine::Engine& engine) : engine_(engine) {
    // Gameplay sounds are heard in the exact order they are played; any other sound (the
    // interface's) is caught when its source starts.
    services::SoundPlayed().Subscribe(this, [this](const std::string& clip) {
        sounds_.push_back(clip);
        // Credits one source start to this clip, so that WatchSounds does not list the same
        // playback a second time.
        ++playedThisFrame_[clip];
    });
}

RunRecorder::~RunRecorder() {
    services::SoundPlayed().Unsubscribe(this);
}

// Reaches only runs opened afterwards, since EndFrame copies both values into a run when it
// creates it.
void RunRecorder::SetPlayedBy(std::optional<float> botSkill, std::uint32_t seed) {
    botSkill_ = botSkill;
    seed_ = seed;
}

// Whatever cannot be read keeps its value from an earlier call, so a run whose player is gone
// still reports the last level and distance seen.
void RunRecorder::Snapshot(Run& run) const {
    const LevelManager* manager = watched_.Get();
    if (!manager) return;
    run.earnedMoneys = manager->EarnedMoneys;
    run.moneyMultiplier = manager->MoneyMultiplier;
    const Player* player = manager->Player();
    if (!player) return;
    run.playerLevel = player->Level();
    if (const engine::Object* killer = player->KilledBy()) run.endedBy = killer->Name();
    if (const PlayerMovement* movement = player->PlayerMovement()) {
        run.playerOffset = movement->GetObject().LocalPosition().x;
        if (const PlayerPathFollower* follower = movement->CurrentPathFollow())
            run.distance = follower->Distance();
    }
}

void RunRecorder::OnResult(const char* result) {
    if (runs_.empty()) return;
    Run& run = runs_.back();
    // Win and Lose do their whole work each time; the first result of a run is its result.
    if (run.result) return;
    // The values are taken at the moment of the result; from then on EndFrame changes nothing in
    // this run but its frame count.
    run.result = result;
    Snapshot(run);
    ++resultCount_;
}

void RunRecorder::EndFrame() {
    ++frames_;
    LevelManager* manager = LevelManager::Instance.Get();
    if (manager && watched_.Get() != manager) {
        watched_ = manager;
        Run run;
        run.layoutIndex = manager->CurrentLayoutIndex();
        run.layoutPath = manager->CurrentLayoutPath();
        // Read when the run is first seen, before a win can change it for the report; 0 also
        // stands for no live container.
        run.storedLevelAtStart = Stored(&AppCore::DataContainer::Level).value_or(0);
        run.botSkill = botSkill_;
        run.seed = seed_;
        runs_.push_back(run);
        manager->OnWin.Subscribe(
            this, [this] { OnResult("win"); }, this);
        manager->OnLose.Subscribe(
            this, [this] { OnResult("lose"); }, this);
    }
    if (!runs_.empty() && watched_) {
        Run& run = runs_.back();
        // Goes on counting after the result, so this is how long the run was watched, not how long
        // it took to win or lose.
        ++run.frames;
        if (!run.result) Snapshot(run);
    }
    WatchSounds();
}

void RunRecorder::WatchSounds() {
    // A source that starts playing, or starts again from the top, played its clip once more.
    std::unordered_map<const engine::AudioSource*, Voice> seen;
    auto visit = [&](engine::Object& object) {
        for (engine::AudioSource* source : object.GetComponents<engine::AudioSource>()) {
            const bool playing = source->IsPlaying();
            const float time = source->Time();
            auto before = voices_.find(source);
            // The address alone is not enough, as a new source may be created where an old one
            // was; the stored reference must match too.
            const bool known = before != voices_.end() && before->second.source.Get() == source;
            // A clip that goes from 1.9 to 0.1 seconds while playing counts as another start.
            const bool started = playing && (!known || !before->second.playing || time < before->second.time);
            if (started && source->Clip()) {
                // The count of unclaimed credits, 0 for a clip that was not announced. With one
                // announcement and two sources starting the clip, the first start uses up the
                // credit and the second is listed.
                int& known = playedThisFrame_[source->Clip()->Name()];
                if (known > 0) {
                    --known;
                } else {
                    sounds_.push_back(source->Clip()->Name());
                }
            }
            seen[source] = {engine::Ref<engine::AudioSource>(source), playing, time};
        }
    };
    for (engine::Scene* scene : engine_.LoadedScenes()) {
        for (engine::Object* root : scene->Roots())
            ForEachObject(*root, visit);
    }
    for (engine::Object* root : engine_.SurvivingScene().Roots())
        ForEachObject(*root, visit);
    // Replacing the map drops sources that were not met in this walk.
    voices_ = std::move(seen);
    // Leftover credits must not last into the next frame, where they would swallow an unrelated
    // start of the same clip.
    playedThisFrame_.clear();
}

std::string RunRecorder::ReportJson() const {
    // Keys in the order a reader expects them, not sorted.
    using json = nlohmann::ordered_json;
    json report;
    report["frames"] = frames_;
    json runs = json::array();
    for (const Run& run : runs_) {
        json entry;
        // The layout is a number when it has an index and a path string otherwise, so readers must
        // accept both.
        if (run.layoutIndex >= 0) {
            entry["layout"] = run.layoutIndex;
        } else {
            entry["layout"] = run.layoutPath;
        }
        entry["storedLevelAtStart"] = run.storedLevelAtStart;
        entry["result"] = run.result ? json(*run.result) : json(nullptr);
        entry["earnedMoneys"] = run.earnedMoneys;
        entry["moneyMultiplier"] = run.moneyMultiplier;
        entry["playerLevel"] = run.playerLevel;
        entry["distance"] = run.distance;
        entry["playerOffset"] = run.playerOffset;
        entry["frames"] = run.frames;
        entry["endedBy"] = run.endedBy ? json(*run.endedBy) : json(nullptr);
        entry["botSkill"] = run.botSkill ? json(*run.botSkill) : json(nullptr);
        entry["seed"] = run.seed;
        runs.push_back(entry);
    }
    report["runs"] = runs;
    // Read while the report is built, so it shows the state at that time and not that of a
    // particular run.
    json store;
    auto storedOrNull = [](std::optional<int> value) { return value ? json(*value) : json(nullptr); };
    store["Level"] = storedOrNull(Stored(&AppCore::DataContainer::Level));
    store["Money"] = storedOrNull(Stored(&AppCore::DataContainer::Money));
    report["store"] = store;

    json analytics = json::array();
    // Without the module the array stays empty, but its key is still written.
    if (auto* sdk = engine_.Module<engine::AnalyticsSdk>()) {
        for (const engine::AnalyticsRecord& record : sdk->Records()) {
            json event;
            switch (record.kind) {
                case engine::AnalyticsRecord::Kind::Initialize:
                    event["call"] = "initialize";
                    break;
                case engine::AnalyticsRecord::Kind::Design:
                    event["call"] = "design";
                    event["name"] = record.name;
                    break;
                case engine::AnalyticsRecord::Kind::Progression:
                    event["call"] = "progression";
                    event["status"] = engine::ProgressionStatusName(record.status);
                    event["name"] = record.name;
                    break;
            }
            analytics.push_back(event);
        }
    }
    report["analytics"] = analytics;
    json haptics = json::array();
    if (auto* package = engine_.Module<engine::HapticsPackage>()) {
        for (const engine::HapticRequest& request : package->Requests())
            haptics.push_back(engine::HapticFeedbackTypeName(request.type));
    }
    report["haptics"] = haptics;
    report["sounds"] = sounds_;
    return report.dump(2) + "\n";
}

bool RunRecorder::WriteReport(const std::string& path, std::string& error) const {
    // Built before the file is opened: dump throws on text that is not valid UTF-8, and opening
    // first would already have emptied an older report.
    const std::string text = ReportJson();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open " + path + " for writing";
        return false;
    }
    out << text;
    // Closing flushes the buffer, so a full disk may show up only here; the stream is tested after
    // it for that reason.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace Velkar
