// A pointer timeline for tests, headless runs and bots: each step happens at the start of a
// given frame; between steps the pointer stays where it is.
//
// As a file (--input FILE): a JSON array, steps in any order (kept stable within a frame):
//   [{"frame": 10, "action": "press", "x": 540, "y": 600},
//    {"frame": 11, "action": "move", "x": 560, "y": 600},
//    {"frame": 40, "action": "release", "x": 560, "y": 600}]
// "frame" is the engine's frame count of the frame the step belongs to (the first frame is 1);
// x and y are pixels from the bottom-left corner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/pointer_source.h"

namespace engine {

struct ScriptedPointerStep {
    std::int64_t frame = 1;
    PointerEvent event;
};

class ScriptedPointerSource final : public PointerSource {
public:
    ScriptedPointerSource() = default;
    explicit ScriptedPointerSource(std::vector<ScriptedPointerStep> steps);

    // Throw ContentError naming the file and the step when the timeline is malformed.
    static std::unique_ptr<ScriptedPointerSource> FromFile(const std::string& path);
    static std::unique_ptr<ScriptedPointerSource> FromText(const std::string& text, const std::string& name);

    // Adds a step; one for a frame that has already begun happens at the next poll.
    void Add(ScriptedPointerStep step);
    void Press(std::int64_t frame, Vec2 position) { Add({frame, {PointerEvent::Action::Press, position}}); }
    void Move(std::int64_t frame, Vec2 position) { Add({frame, {PointerEvent::Action::Move, position}}); }
    void Release(std::int64_t frame, Vec2 position) {
        Add({frame, {PointerEvent::Action::Release, position}});
    }

    void Poll(std::int64_t frame, std::vector<PointerEvent>& events) override;
    // Steps not yet handed out.
    int PendingCount() const { return static_cast<int>(steps_.size() - next_); }
    // The frame of the last step, or 0 without steps.
    std::int64_t LastFrame() const { return steps_.empty() ? 0 : steps_.back().frame; }

private:
    std::vector<ScriptedPointerStep> steps_;  // sorted by frame, stable
    std::size_t next_ = 0;
};

}  // namespace engine
