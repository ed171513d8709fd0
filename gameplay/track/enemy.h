// An enemy on the road: the level it takes to beat it, the levels it gives, and its death,
// which swaps the standing model for a ragdoll that flies off and is hidden a real second later.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/sequence.h"

namespace Velkar {

class RagdollController;

class Enemy : public engine::Component {
    VELKAR_REFLECTED(Enemy);

public:
    engine::Event<> OnDie;

    bool freeKill = false;
    int needLevelToKill = 0;
    int giveLevelsForKilling = 1;
    engine::Ref<engine::Object> defaultCharacter;
    engine::Ref<RagdollController> ragdollCharacter;

    bool FreeKill() const { return freeKill; }
    int NeedLevelToKill() const { return needLevelToKill; }
    int GiveLevelsForKilling() const { return giveLevelsForKilling; }
    // The delayed call that hides the ragdoll after a death.
    const engine::Tween& DisableTween() const { return disableTween; }

    virtual void Die();

    void OnDestroyed() override;

protected:
    engine::Tween disableTween;
};

}  // namespace Velkar
