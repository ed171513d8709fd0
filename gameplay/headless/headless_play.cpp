/*
 * Turns the options into an optional recorder module and an optional pointer source on the engine;
 * after construction, Done and Finish only read the recorder.
 */
#include "gameplay/headless/headless_play.h"

#include <iostream>
#include <memory>
#include <optional>

#include "engine/core/engine.h"
#include "engine/input/input_module.h"
#include "gameplay/headless/autoplay_bot.h"
#include "gameplay/headless/run_recorder.h"

namespace Velkar {

HeadlessPlay::HeadlessPlay(engine::Engine& engine, HeadlessPlayOptions options)
    : options_(std::move(options)) {
    if (!options_.reportFile.empty() || options_.untilResult || options_.runs > 0) {
        recorder_ = &engine.AddModule<RunRecorder>(engine);
        recorder_->SetPlayedBy(options_.autoplay ? std::optional<float>(options_.botSkill) : std::nullopt,
                               options_.seed);
    }
    if (options_.autoplay) {
        if (engine::InputModule* input = engine::InputModule::Find()) {
            input->SetSource(std::make_unique<AutoplayBot>(options_.botSkill));
        } else {
            std::cerr << "velkar: --autoplay needs the input facility, which this build lacks\n";
        }
    }
}

bool HeadlessPlay::Done() const {
    if (!recorder_) return false;
    // A run count takes precedence over untilResult: with runs at 3, the first win does not stop
    // play, the third result does.
    if (options_.runs > 0) return recorder_->ResultCount() >= options_.runs;
    return options_.untilResult && recorder_->HasResult();
}

bool HeadlessPlay::Finish() const {
    if (options_.reportFile.empty()) return true;
    std::string error;
    // recorder_ cannot be null here, because a non-empty reportFile is one of the conditions on
    // which the constructor adds it.
    if (recorder_->WriteReport(options_.reportFile, error)) return true;
    std::cerr << "velkar: --report: " << error << "\n";
    return false;
}

}  // namespace Velkar
