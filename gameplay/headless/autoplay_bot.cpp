/*
 * Plays levels by appending pointer events in Poll, which expects to be called once per frame. A
 * new LevelManager resets the run, a tap starts it, and from then on each poll turns the items
 * ahead into a sideways target and drags the finger towards it. ProjectRoad reduces the layout to
 * distances along the road and sideways offsets once per path, so ItemsAhead only has to subtract
 * the player's distance. The planner picks the target and the handicap may alter it. The fields
 * position_, down_ and pendingDrag_ mirror the finger between polls.
 */
#include "gameplay/headless/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/input/screen.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/spline/spline_shape.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_module.h"
#include "gameplay/headless/autoplay_planner.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/path/player_path_follower.h"
#include "gameplay/player/player.h"
#include "gameplay/player/player_movement.h"
#include "gameplay/track/crystal.h"
#include "gameplay/track/enemy.h"
#include "gameplay/track/obstacle.h"
#include "gameplay/track/tramplin.h"

namespace Velkar {
namespace {

// Where a finger rests when it goes down: the lower middle of the screen.
engine::Vec2 RestingPoint() {
    return {0.5f * static_cast<float>(engine::Screen::Width()),
            0.3f * static_cast<float>(engine::Screen::Height())};
}

// Also true for an object that has no collider at all.
bool Harmless(const engine::Object& object) {
    // A killed enemy has switched its collision volume off.
    for (const engine::Collider* collider : object.GetComponents<engine::Collider>()) {
        if (collider->Enabled()) return false;
    }
    return true;
}

float HalfWidthOf(const engine::Object& object, float fallback) {
    if (const auto* box = object.GetComponent<engine::BoxCollider>()) {
        // The absolute value keeps a mirrored object from getting a negative width: size 2 at
        // scale -0.5 gives 0.5.
        return 0.5f * box->Size().x * std::fabs(object.LossyScale().x);
    }
    return fallback;
}

}  // namespace

void AutoplayBot::Press(std::vector<engine::PointerEvent>& events, engine::Vec2 at) {
    events.push_back({engine::PointerEvent::Action::Press, at});
    pendingDrag_ = 0.0f;
    position_ = at;
    down_ = true;
}

void AutoplayBot::MoveTo(std::vector<engine::PointerEvent>& events, engine::Vec2 at) {
    events.push_back({engine::PointerEvent::Action::Move, at});
    // Kept for the next poll, which counts this drag as movement the player's position may not
    // show yet.
    pendingDrag_ = at.x - position_.x;
    position_ = at;
}

void AutoplayBot::Release(std::vector<engine::PointerEvent>& events) {
    events.push_back({engine::PointerEvent::Action::Release, position_});
    down_ = false;
    // A movement not yet reported when the finger lifts is lost.
    pendingDrag_ = 0.0f;
}

namespace {
// A result page's button that restarts the level, when one can be pressed.
engine::ui::Button* FindRestartButton() {
    // Buttons are recognised by the operation bound to their click, not by label or object name.
    // The first interactable match in scene and root order wins.
    for (engine::Scene* scene : engine::Engine::Current().LoadedScenes()) {
        for (engine::Object* root : scene->Roots()) {
            for (engine::ui::Button* button : root->GetComponentsInChildren<engine::ui::Button>()) {
                if (!button->IsInteractable()) continue;
                for (const engine::ui::EventBinding& binding : button->ClickList()) {
                    if (binding.operation == "Restart") return button;
                }
            }
        }
    }
    return nullptr;
}
}  // namespace

// A tap takes two polls: the first presses the button and the second releases it. The result is
// true when this poll's events are used up, so the caller must add nothing more.
bool AutoplayBot::TapRestart(std::vector<engine::PointerEvent>& events) {
    if (restartPressed_) {
        Release(events);
        restartPressed_ = false;
        return true;
    }
    engine::ui::Button* button = FindRestartButton();
    engine::ui::UiModule* ui = engine::ui::UiModule::Find();
    engine::Vec2 corners[4];
    if (!button || !ui || !ui->ScreenCorners(button->GetObject(), corners)) return false;
    if (down_) Release(events);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the button's centre.
    Press(events, (corners[0] + corners[2]) * 0.5f);
    restartPressed_ = true;
    return true;
}

void AutoplayBot::Poll(std::int64_t frame, std::vector<engine::PointerEvent>& events) {
    LevelManager* manager = LevelManager::Instance.Get();
    if (!manager) {
        if (down_) Release(events);
        return;
    }
    if (run_.Get() != manager) {
        // A new run: lift the finger and tap to start it.
        run_ = manager;
        // Forgetting the road forces a new projection, since the stored items belong to the
        // previous run.
        road_.Reset();
        items_.clear();
        tapFrame_ = -1;
        restartPressed_ = false;
        handicap_.StartRun();
        // The lift takes this whole poll. As run_ is already updated, the next poll goes straight
        // on to the starting tap.
        if (down_) {
            Release(events);
            return;
        }
    }
    Player* player = manager->Player();
    PlayerMovement* movement = player ? player->PlayerMovement() : nullptr;
    if (!movement) return;

    if (tapFrame_ < 0) {
        if (down_) {
            Release(events);
            return;
        }
        Press(events, RestingPoint());
        tapFrame_ = frame;
        return;
    }
    // Pressed in frame 10, the finger is lifted in frame 11, and steering can begin from frame 12.
    if (frame == tapFrame_ + 1) {
        Release(events);
        return;
    }

    PlayerPathFollower* road = movement->CurrentPathFollow();
    const bool steering = movement->MovementEnabled && movement->ControlEnabled() && road;
    if (!steering) {
        if (TapRestart(events)) return;
        // A knock-back only pauses the run; after the main road steering is over for good.
        if (down_ && !movement->ControlEnabled()) Release(events);
        return;
    }
    // The projection searches every road sample for every item, so it runs only when the path
    // changes.
    if (road_.Get() != road) {
        road_ = road;
        if (Level* level = manager->CurrentLevel()) ProjectRoad(*road, level->GetObject());
    }

    engine::Object& self = movement->GetObject();
    PlanInput plan;
    plan.lateral = self.LocalPosition().x;
    plan.level = player->Level();
    plan.maxOffset = movement->maxHorizontalOffset;
    plan.lossOnHit = static_cast<float>(player->lossOfLevelsOnDamage);
    // A perfect player keeps the planner's default horizon and sideways reach.
    if (!handicap_.Perfect()) {
        plan.horizon = handicap_.Traits().horizon;
        plan.lateralPerAhead = handicap_.Traits().lateralPerAhead;
    }
    // The player's local z is added because it can stand ahead of or behind the path follower:
    // distance 40 and z = 1.5 give 41.5.
    plan.items = ItemsAhead(road->Distance() + self.LocalPosition().z);
    const float target = handicap_.Aim(PlanLateral(plan).targetLateral, engine::Time::RealTime());

    // A horizontalSpeed of 10 means 0.01 units per pixel, so closing a gap of 0.5 takes a drag of
    // 50 pixels.
    const float unitsPerPixel = 0.001f * movement->horizontalSpeed;
    // Zero would break the division below, and a negative value would reverse the clamped drag.
    if (unitsPerPixel <= 0.0f) return;
    // Without the pending drag the same gap would be corrected twice. At 0.01 units per pixel, 20
    // pending pixels count as 0.2, so a target 0.5 away needs only 30 more.
    const float willBe = plan.lateral + pendingDrag_ * unitsPerPixel;
    const float maxDrag = handicap_.Perfect() ? kMaxDragPerFrame : handicap_.Traits().maxDragPerFrame;
    const float wanted = std::clamp((target - willBe) / unitsPerPixel, -maxDrag, maxDrag);
    if (!down_) {
        Press(events, RestingPoint());
        return;
    }
    // On a screen 1080 pixels wide, the finger stays between x = 40 and x = 1040.
    const float margin = 40.0f;
    const float next = position_.x + wanted;
    if (next < margin || next > static_cast<float>(engine::Screen::Width()) - margin) {
        // Out of screen: lift the finger; it goes down again at the middle next frame.
        Release(events);
        return;
    }
    if (std::fabs(wanted) >= 0.5f) {
        MoveTo(events, {next, position_.y});
    } else {
        // Nothing is sent for less than half a pixel, and the older drag must not be counted again
        // in the next poll.
        pendingDrag_ = 0.0f;
    }
}

// Replaces items_ with the layout's objects near this road, each given the distance of its closest
// centre line sample and a signed offset to the right of it.
void AutoplayBot::ProjectRoad(const PlayerPathFollower& road, engine::Object& layout) {
    items_.clear();
    const engine::SplineShape* shape = road.target.Get();
    if (!shape) return;
    const float length = shape->Length();
    // A length of 100 gives 401 samples, a quarter unit apart. The minimum of two keeps count - 1
    // from being zero where it divides.
    const int count = std::max(2, static_cast<int>(length / 0.25f) + 1);
    std::vector<engine::Vec3> points(static_cast<std::size_t>(count));
    std::vector<engine::Vec3> rights(static_cast<std::size_t>(count));
    const engine::Object& shapeObject = shape->GetObject();
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        points[static_cast<std::size_t>(i)] = shapeObject.TransformPoint(shape->PointAt(t));
        engine::Vec3 along = shapeObject.TransformDirection(shape->DirectionAt(t));
        // Flattened so that a slope does not change the sideways direction. Where the road runs
        // straight up nothing is left to normalize, and the fixed right vector is used.
        along.y = 0.0f;
        const engine::Vec3 right = glm::cross(engine::kUp, along);
        rights[static_cast<std::size_t>(i)] =
            glm::dot(right, right) > 0.0f ? glm::normalize(right) : engine::kRight;
    }
    auto add = [&](engine::Object& object) {
        const engine::Vec3 at = object.Position();
        int best = 0;
        // Distances stay squared to save the root, so the limit of 16 below means 4 units.
        float bestDistance = std::numeric_limits<float>::max();
        for (int i = 0; i < count; ++i) {
            const engine::Vec3 d = at - points[static_cast<std::size_t>(i)];
            const float distance = glm::dot(d, d);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        // Only what stands on this road (within a few units of its centre line).
        if (bestDistance > 16.0f) return;
        const engine::Vec3 offset = at - points[static_cast<std::size_t>(best)];
        // The sample index is turned back into a distance: sample 200 of 401 on a road of length
        // 100 lies at 50.
        items_.push_back({engine::Ref<engine::Object>(&object),
                          length * static_cast<float>(best) / static_cast<float>(count - 1),
                          glm::dot(offset, rights[static_cast<std::size_t>(best)])});
    };
    // Positions are read once here, so an object that moves later keeps its projected place.
    for (Enemy* enemy : layout.GetComponentsInChildren<Enemy>())
        add(enemy->GetObject());
    for (Crystal* crystal : layout.GetComponentsInChildren<Crystal>())
        add(crystal->GetObject());
    for (Obstacle* obstacle : layout.GetComponentsInChildren<Obstacle>())
        add(obstacle->GetObject());
    for (Tramplin* springboard : layout.GetComponentsInChildren<Tramplin>())
        add(springboard->GetObject());
}

std::vector<TrackItem> AutoplayBot::ItemsAhead(float playerAlong) {
    std::vector<TrackItem> items;
    for (const RoadItem& road : items_) {
        const engine::Object* object = road.object.Get();
        // Destroyed or deactivated objects drop out here, which spares items_ from being updated
        // during the run.
        if (!object || !object->ActiveInHierarchy()) continue;
        TrackItem item;
        // An item at 60 seen from 41.5 is 18.5 ahead. Items already passed stay in the list with a
        // negative value.
        item.ahead = road.along - playerAlong;
        item.lateral = road.lateral;
        if (const Enemy* enemy = object->GetComponent<Enemy>()) {
            if (Harmless(*object)) continue;
            item.kind = TrackItem::Kind::Enemy;
            // The plan works with the level that the handicap reports for this enemy and distance,
            // not with the enemy's own number directly.
            item.needLevel = handicap_.ReadNeedLevel(object, enemy->NeedLevelToKill(), item.ahead);
            item.giveLevels = enemy->GiveLevelsForKilling();
            item.freeKill = enemy->FreeKill();
            item.halfWidth = HalfWidthOf(*object, 0.4f);
        } else if (object->GetComponent<Obstacle>()) {
            item.kind = TrackItem::Kind::Obstacle;
            item.halfWidth = HalfWidthOf(*object, 0.5f);
        } else if (object->GetComponent<Crystal>()) {
            item.kind = TrackItem::Kind::Crystal;
            item.halfWidth = 0.3f;
        } else {
            // ProjectRoad adds four kinds of object, so what is left here is a Tramplin.
            item.kind = TrackItem::Kind::Springboard;
            item.halfWidth = HalfWidthOf(*object, 0.6f);
        }
        items.push_back(item);
    }
    return items;
}

}  // namespace Velkar
