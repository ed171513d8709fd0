// The label over an enemy, a small world-space panel: the level it takes ("Lv12") on a
// background that is green while the player can beat it and red while it cannot.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine::ui {
class Image;
class TextLabel;
}  // namespace engine::ui

namespace Velkar {

class Enemy;

class EnemyLevelView : public engine::Component {
    VELKAR_REFLECTED(EnemyLevelView);

public:
    engine::Color canDieColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color cantDieColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Ref<engine::ui::TextLabel> levelDisplay;
    engine::Ref<engine::ui::Image> bgImage;
    engine::Ref<Enemy> enemy;

    void OnSceneStart() override;

private:
    void UpdateBgColor();
    void Disable();
};

}  // namespace Velkar
