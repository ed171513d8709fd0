// Velkar::PlayerLevelView: the label group that floats with the player and shows its level;
// every change also floats the difference (+3 in one colour, -10 in another).
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/sequence.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_label.h"

namespace Velkar {

class Player;

class PlayerLevelView : public engine::Component {
    VELKAR_REFLECTED(PlayerLevelView);

public:
    engine::Ref<Player> player;
    engine::Ref<engine::ui::TextLabel> lvlDisplay;
    engine::Ref<engine::ui::TextLabel> lvlDifferenceDisplay;  // inactive between changes
    engine::Color addLvlColor = engine::Color::White();
    engine::Color removeLvlColor = engine::Color::Red();
    float floatingTextAnimDuration = 0.5f;  // seconds of the rise and fade
    // Half-range per axis, in metres, of where the difference starts around its place in the
    // scene (beside the level number); the sign does not matter.
    engine::Vec2 maxRandomOffset{-0.35f, 0.0f};
    // How far the difference rises, in metres.
    static constexpr float kRise = 0.5f;
    engine::Sequence lvlDifferenceAnim;
    engine::Vec3 offset{0.0f};  // this object's world position minus the player's
    int prevLvl = 0;

    void OnCreate() override;
    void OnSceneStart() override;
    void OnFrame() override;

private:
    void UpdateLevelNumber();
    void HideView();
    // Canvas units in a metre where the difference label is drawn: a world canvas's own
    // scale, 1 elsewhere.
    float UnitsPerMetre() const;

    // The difference label's anchored position as the scene placed it.
    engine::Vec2 differenceRest_{0.0f};
};

}  // namespace Velkar
