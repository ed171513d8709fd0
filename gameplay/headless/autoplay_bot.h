// The autoplay bot: plays the level through the same pointer a person uses. It taps to start
// each run, then drags sideways toward what the lane planner picks (enemies it can beat,
// crystals) and away from stronger enemies and obstacles, lifting and re-placing its finger
// when it runs out of screen. Below skill 1 it plays like a less practised person (see
// BotHandicap) through the same pointer.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/pointer_source.h"
#include "gameplay/headless/bot_handicap.h"

namespace engine {
class Object;
}

namespace Velkar {

class LevelManager;
class PlayerPathFollower;
struct TrackItem;

class AutoplayBot final : public engine::PointerSource {
public:
    // skill: 0 (a beginner) to 1 (the bot at its best).
    explicit AutoplayBot(float skill = 1.0f) : handicap_(skill) {}

    void Poll(std::int64_t frame, std::vector<engine::PointerEvent>& events) override;

    // Largest drag in one frame, pixels: a quick but human flick.
    static constexpr float kMaxDragPerFrame = 40.0f;

private:
    struct RoadItem {
        engine::Ref<engine::Object> object;
        float along = 0.0f;    // distance along the road, road units
        float lateral = 0.0f;  // sideways from the centre line
    };

    void Press(std::vector<engine::PointerEvent>& events, engine::Vec2 at);
    void MoveTo(std::vector<engine::PointerEvent>& events, engine::Vec2 at);
    void Release(std::vector<engine::PointerEvent>& events);
    void ProjectRoad(const PlayerPathFollower& road, engine::Object& layout);
    std::vector<TrackItem> ItemsAhead(float playerAlong);
    // After a result: taps the result page's button that restarts the level, as a person
    // would. True while the tap is under way.
    bool TapRestart(std::vector<engine::PointerEvent>& events);

    BotHandicap handicap_;
    engine::Ref<LevelManager> run_;
    engine::Ref<PlayerPathFollower> road_;
    std::vector<RoadItem> items_;
    std::int64_t tapFrame_ = -1;
    bool down_ = false;
    bool restartPressed_ = false;
    engine::Vec2 position_{0.0f};
    // The drag of the last frame, pixels: the game applies a frame's movement one frame later.
    float pendingDrag_ = 0.0f;
};

}  // namespace Velkar
