#include "gameplay/track/enemy_level_view.h"

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/player/player.h"
#include "gameplay/track/enemy.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::EnemyLevelView) {
    type.Field("canDieColor", &EnemyLevelView::canDieColor)
        .Field("cantDieColor", &EnemyLevelView::cantDieColor)
        .Field("levelDisplay", &EnemyLevelView::levelDisplay)
        .Field("bgImage", &EnemyLevelView::bgImage)
        .Field("enemy", &EnemyLevelView::enemy);
}

void EnemyLevelView::OnSceneStart() {
    Enemy* shown = enemy.Get();
    if (!shown) return;
    if (engine::ui::TextLabel* text = levelDisplay.Get())
        text->SetText(fmt::format("Lv{0}", shown->NeedLevelToKill()));
    const LevelManager* manager = LevelManager::Instance.Get();
    if (Player* player = manager ? manager->Player() : nullptr) {
        player->OnLevelChanged.Subscribe(this, &EnemyLevelView::UpdateBgColor);
    }
    UpdateBgColor();
    shown->OnDie.Subscribe(this, &EnemyLevelView::Disable);
}

void EnemyLevelView::UpdateBgColor() {
    const Enemy* shown = enemy.Get();
    engine::ui::Image* background = bgImage.Get();
    if (!shown || !background) return;
    const LevelManager* manager = LevelManager::Instance.Get();
    const Player* player = manager ? manager->Player() : nullptr;
    const int level = player ? player->Level() : 1;
    background->SetColor(level < shown->NeedLevelToKill() ? cantDieColor : canDieColor);
}

void EnemyLevelView::Disable() {
    GetObject().SetActive(false);
}

}  // namespace Velkar
