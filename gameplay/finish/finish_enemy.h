// An enemy of the finish row: killing it sets the run's coin multiplier to its own.
#pragma once

#include "gameplay/track/enemy.h"

namespace Velkar {

class FinishEnemy : public Enemy {
    VELKAR_REFLECTED(FinishEnemy);
    VELKAR_REFLECTED_BASE(Enemy);

public:
    float moneyMultiplier = 1.0f;

    void Die() override;

private:
    // Editor command: writes "x{multiplier}" into every world text under the enemy.
    void UpdateText();
};

}  // namespace Velkar
