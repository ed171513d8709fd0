/*
 * Turns a JSON timeline into pointer steps and hands them out as their frames come round. FromFile
 * loads the text for FromText, which passes each array entry through ReadStep and then Add. The
 * index next_ splits steps_ into a handed-out front and a pending rest; Add inserts only into the
 * rest and Poll moves the split forward.
 */
#include "engine/input/scripted_pointer_source.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"

namespace engine {

namespace {

std::string StepName(std::size_t index) {
    return "step " + std::to_string(index);
}

ScriptedPointerStep ReadStep(const nlohmann::json& entry, std::size_t index, const std::string& name) {
    // Always throws. The checks below dereference their iterators right after calling it, so it
    // must never return.
    auto fail = [&](const std::string& field, const std::string& problem) {
        throw ContentError(name, StepName(index), field, problem);
    };
    if (!entry.is_object()) fail("", "expected an object with frame, action, x and y, found " + entry.dump());
    // Unknown keys are looked for before missing ones, so a misspelt "fram" is reported by that
    // name instead of as a missing "frame".
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& key = it.key();
        if (key != "frame" && key != "action" && key != "x" && key != "y") fail(key, "unknown field");
    }
    ScriptedPointerStep step;
    auto frame = entry.find("frame");
    if (frame == entry.end()) fail("frame", "missing");
    // A frame written as 10.0 is a float to the JSON library and is refused too.
    if (!frame->is_number_integer()) fail("frame", "expected a whole number, found " + frame->dump());
    step.frame = frame->get<std::int64_t>();
    if (step.frame < 1) fail("frame", "frames count from 1, found " + frame->dump());

    auto action = entry.find("action");
    if (action == entry.end()) fail("action", "missing");
    // A value of another type falls through to the error below, which names the step, instead of
    // making get throw the library's own exception.
    const std::string text = action->is_string() ? action->get<std::string>() : std::string();
    if (text == "press") {
        step.event.action = PointerEvent::Action::Press;
    } else if (text == "move") {
        step.event.action = PointerEvent::Action::Move;
    } else if (text == "release") {
        step.event.action = PointerEvent::Action::Release;
    } else {
        fail("action", "expected \"press\", \"move\" or \"release\", found " + action->dump());
    }

    for (const char* axis : {"x", "y"}) {
        auto value = entry.find(axis);
        if (value == entry.end()) fail(axis, "missing");
        if (!value->is_number()) fail(axis, "expected a number of pixels, found " + value->dump());
        step.event.position[axis[0] == 'x' ? 0 : 1] = value->get<float>();
    }
    return step;
}

}  // namespace

ScriptedPointerSource::ScriptedPointerSource(std::vector<ScriptedPointerStep> steps) {
    for (ScriptedPointerStep& step : steps)
        Add(step);
}

std::unique_ptr<ScriptedPointerSource> ScriptedPointerSource::FromFile(const std::string& path) {
    return FromText(ReadContentFile(path, "the pointer timeline"), path);
}

std::unique_ptr<ScriptedPointerSource> ScriptedPointerSource::FromText(const std::string& text,
                                                                       const std::string& name) {
    const nlohmann::json document = ParseContentJson(text, name);
    if (!document.is_array()) {
        throw ContentError(name, "", "", "expected an array of pointer steps, found " + document.dump());
    }
    auto source = std::make_unique<ScriptedPointerSource>();
    for (std::size_t i = 0; i < document.size(); ++i)
        source->Add(ReadStep(document[i], i, name));
    return source;
}

void ScriptedPointerSource::Add(ScriptedPointerStep step) {
    // Keep handed-out steps where they are: a new step lands among the pending ones only.
    auto from = steps_.begin() + static_cast<std::ptrdiff_t>(next_);
    // upper_bound places the step after pending ones of the same frame, which keeps insertion
    // order. With 11 and 40 pending, a second 11 lands between them, and a late 5 goes to the
    // front.
    auto at =
        std::upper_bound(from, steps_.end(), step.frame,
                         [](std::int64_t frame, const ScriptedPointerStep& s) { return frame < s.frame; });
    steps_.insert(at, step);
}

void ScriptedPointerSource::Poll(std::int64_t frame, std::vector<PointerEvent>& events) {
    // Compares with <= so that late steps and those of skipped frames still come out: a poll for
    // 12 straight after 9 delivers 10 and 11, in that order.
    while (next_ < steps_.size() && steps_[next_].frame <= frame) {
        events.push_back(steps_[next_].event);
        ++next_;
    }
}

}  // namespace engine
