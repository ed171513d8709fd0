// The label over an enemy, a small world-space panel: the level it takes ("Lv12") on a
// background that is green while the player can beat it and red while it cannot. The same
// comparison picks the icon beside the level (a sword over one the player beats, a skull over
// one that beats the player) and the colour of the enemy's body, so the answer reads from
// shape and lightness too, not from a red-green pair alone.
#pragma once

#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class Object;
}  // namespace engine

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
    // Optional: the icon beside the level and its two symbols, letters of the label's font so
    // every label in view still draws with the others in one call.
    engine::Ref<engine::ui::TextLabel> stateIcon;
    std::string canDieSymbol;
    std::string cantDieSymbol;
    // Optional: parts of the enemy's figure whose renderers take the body colours.
    std::vector<engine::Ref<engine::Object>> tintedParts;
    engine::Color canDieBodyColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color cantDieBodyColor{1.0f, 1.0f, 1.0f, 1.0f};

    void OnSceneStart() override;

private:
    void UpdateBgColor();
    void Disable();
};

}  // namespace Velkar
