#include "gameplay/finish/finish_enemy.h"

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/render/world_text.h"
#include "gameplay/level/level_manager.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::FinishEnemy) {
    type.Field<&FinishEnemy::moneyMultiplier>().Operation("UpdateText", &FinishEnemy::UpdateText);
}

void FinishEnemy::Die() {
    // Overwritten, not multiplied: the last finish enemy killed decides.
    if (LevelManager* manager = LevelManager::Instance.Get()) manager->MoneyMultiplier = moneyMultiplier;
    Enemy::Die();
}

void FinishEnemy::UpdateText() {
    // {} prints the shortest form that reads back as the same float: 1.5 -> x1.5, 2 -> x2.
    const std::string text = fmt::format("x{}", moneyMultiplier);
    for (engine::WorldText* label : GetObject().GetComponentsInChildren<engine::WorldText>(true))
        label->SetText(text);
}

}  // namespace Velkar
