// What the command line adds to a headless run of the game: the autoplay bot at the pointer,
// stopping at the first result, and the report of what happened.
#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace Velkar {

class RunRecorder;

struct HeadlessPlayOptions {
    bool autoplay = false;     // the bot drives the pointer
    bool untilResult = false;  // stop after the frame in which the first win or loss happened
    std::string reportFile;    // where the JSON report goes; empty: none
    int runs = 0;              // stop after this many results (0: no limit)
    float botSkill = 1.0f;     // the bot's skill, 0 to 1
    std::uint32_t seed = 0;    // the shared random generator's seed, for the report
};

class HeadlessPlay {
public:
    HeadlessPlay(engine::Engine& engine, HeadlessPlayOptions options);

    // Checked after each frame: the run should stop now.
    bool Done() const;
    // Writes the report if one was asked for; false (with the reason printed) when it fails.
    bool Finish() const;

    // Null when nothing asks for a record (no report, no stop at a result): the recorder walks
    // every object each frame and keeps every sound, which plain play has no use for.
    const RunRecorder* Recorder() const { return recorder_; }

private:
    HeadlessPlayOptions options_;
    RunRecorder* recorder_ = nullptr;
};

}  // namespace Velkar
