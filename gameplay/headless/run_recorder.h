// What a headless run did, for --report: one entry per level scene played, the stored level
// and coins at the end, and the analytics events, haptic feedback and sounds in the order they
// happened.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/lifetime.h"
#include "engine/core/ref.h"

namespace engine {
class AudioSource;
class Engine;
}  // namespace engine

namespace Velkar {

class LevelManager;

// Lifetimed: the level managers it watches outlive it in a test or a tool that drops it first,
// and their events skip a recorder that is gone.
class RunRecorder final : public engine::EngineModule, public engine::Lifetimed {
public:
    struct Run {
        int layoutIndex = -1;    // index in the level list, or -1 for a test layout
        std::string layoutPath;  // the test layout's path
        int storedLevelAtStart = 0;
        std::optional<std::string> result;  // "win" or "lose"
        int earnedMoneys = 0;
        float moneyMultiplier = 1.0f;
        int playerLevel = 1;
        // Where the player is: how far along its road (road units) and how far from the
        // road's middle (road units, negative to the left) it stands.
        float distance = 0.0f;
        float playerOffset = 0.0f;
        std::int64_t frames = 0;
        // The object whose hit killed the player, when one did.
        std::optional<std::string> endedBy;
        std::optional<float> botSkill;  // the bot's skill; none when no bot played
        std::uint32_t seed = 0;
    };

    explicit RunRecorder(engine::Engine& engine);
    ~RunRecorder() override;

    void EndFrame() override;

    // Who plays the runs to come (the bot's skill, or none for a scripted pointer) and the
    // seed of the shared random generator, so each run in the report can be repeated.
    void SetPlayedBy(std::optional<float> botSkill, std::uint32_t seed);

    const std::vector<Run>& Runs() const { return runs_; }
    // A run has ended in a win or a loss (its events have all run).
    bool HasResult() const { return resultCount_ > 0; }
    int ResultCount() const { return resultCount_; }
    std::int64_t Frames() const { return frames_; }
    const std::vector<std::string>& Sounds() const { return sounds_; }

    // The report as JSON text.
    std::string ReportJson() const;
    // Writes the report; false (with the reason in `error`) when the file cannot be written.
    bool WriteReport(const std::string& path, std::string& error) const;

private:
    void Snapshot(Run& run) const;
    void OnResult(const char* result);
    void WatchSounds();

    engine::Engine& engine_;
    std::optional<float> botSkill_;
    std::uint32_t seed_ = 0;
    engine::Ref<LevelManager> watched_;
    std::vector<Run> runs_;
    int resultCount_ = 0;
    std::int64_t frames_ = 0;
    std::vector<std::string> sounds_;
    struct Voice {
        engine::Ref<engine::AudioSource> source;
        bool playing = false;
        float time = 0.0f;
    };
    std::unordered_map<const engine::AudioSource*, Voice> voices_;
    // Clips the gameplay played this frame, in order, already in sounds_: a source seen
    // starting with one of them is that play, not another.
    std::unordered_map<std::string, int> playedThisFrame_;
};

}  // namespace Velkar
