// The player's sword: its size follows the player's level, it flashes on the final hit and
// goes back into the scabbard when the finish animation says so.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/sequence.h"

namespace engine {
class ParticleEffect;
}

namespace Velkar {

class Player;

class Sword : public engine::Component {
    VELKAR_REFLECTED(Sword);

public:
    engine::Ref<Player> player;
    engine::Ref<engine::Object> swordMiddle;  // the blade, stretched along its local Y
    engine::Ref<engine::Object> swordEnd;     // the tip
    engine::Ref<engine::Object> pivotForSwordEnd;
    engine::Ref<engine::Object> scabbardSwordPivot;
    engine::Ref<engine::ParticleEffect> hitParticle;
    // Growth from level 1 (0) to lvlForMax (1), as last computed.
    float progress = 0.0f;
    float maxLenght = 5.0f;
    float minLenght = 1.0f;
    float maxScale = 2.0f;
    int lvlForMax = 100;

    void OnSceneStart() override;

private:
    void UpdateLenght();
    void OnHit();
    void MoveSwordToScabbard();

    engine::Tween punchTweener;
};

}  // namespace Velkar
