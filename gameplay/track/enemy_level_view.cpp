/*
 * Shows an enemy's required level and whether the player currently reaches it. OnSceneStart writes
 * the level text once, subscribes to the player's level changes and colours the view for the first
 * time. Each level change repeats the comparison and repaints background, icon and body parts
 * together. The enemy's death hides the label's object.
 */
#include "gameplay/track/enemy_level_view.h"

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/player/player.h"
#include "gameplay/track/enemy.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::EnemyLevelView) {
    type.Field<&EnemyLevelView::canDieColor>()
        .Field<&EnemyLevelView::cantDieColor>()
        .Field<&EnemyLevelView::levelDisplay>()
        .Field<&EnemyLevelView::bgImage>()
        .Field<&EnemyLevelView::enemy>()
        .Field<&EnemyLevelView::stateIcon>()
        .Field<&EnemyLevelView::canDieSymbol>()
        .Field<&EnemyLevelView::cantDieSymbol>()
        .Field<&EnemyLevelView::tintedParts>()
        .Field<&EnemyLevelView::canDieBodyColor>()
        .Field<&EnemyLevelView::cantDieBodyColor>();
}

void EnemyLevelView::OnSceneStart() {
    Enemy* shown = enemy.Get();
    if (!shown) return;
    if (engine::ui::TextLabel* text = levelDisplay.Get())
        text->SetText(fmt::format("Lv{0}", shown->NeedLevelToKill()));
    const LevelManager* manager = LevelManager::Instance.Get();
    // Without a player there is no subscription, and the view stays as the direct call below
    // paints it.
    if (Player* player = manager ? manager->Player() : nullptr) {
        player->OnLevelChanged.Subscribe(this, &EnemyLevelView::UpdateBgColor);
    }
    UpdateBgColor();
    shown->OnDie.Subscribe(this, &EnemyLevelView::Disable);
}

void EnemyLevelView::UpdateBgColor() {
    const Enemy* shown = enemy.Get();
    if (!shown) return;
    const LevelManager* manager = LevelManager::Instance.Get();
    const Player* player = manager ? manager->Player() : nullptr;
    // A missing player counts as level 1, the same fallback the sword uses.
    const int level = player ? player->Level() : 1;
    // An equal level is enough: for an enemy that needs 12, level 11 shows the cannot-beat look
    // and level 12 the other.
    const bool canDie = level >= shown->NeedLevelToKill();
    if (engine::ui::Image* background = bgImage.Get())
        background->SetColor(canDie ? canDieColor : cantDieColor);
    if (engine::ui::TextLabel* icon = stateIcon.Get()) icon->SetText(canDie ? canDieSymbol : cantDieSymbol);
    for (const engine::Ref<engine::Object>& part : tintedParts) {
        engine::Object* object = part.Get();
        if (!object) continue;
        // Looks at the renderers on the listed object itself, so a child with its own renderer
        // needs its own entry in tintedParts.
        for (engine::MeshRenderer* renderer : object->GetComponents<engine::MeshRenderer>())
            renderer->GetMaterial()->SetColor(canDie ? canDieBodyColor : cantDieBodyColor);
    }
}

void EnemyLevelView::Disable() {
    GetObject().SetActive(false);
}

}  // namespace Velkar
