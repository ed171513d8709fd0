// Sits on the animated model: the clips' keyed events call Hit() and SwordInScabbard() by name,
// and the gameplay listens to the matching events instead of to the animation itself.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"

namespace Velkar {

class AnimationEventsReceiver : public engine::Component {
    VELKAR_REFLECTED(AnimationEventsReceiver);

public:
    engine::Event<> OnJumpAttackHit;
    engine::Event<> OnSwordInScabbard;

    // The moment the jump attack's blade lands.
    void Hit();
    // The moment the sword is back at the hip.
    void SwordInScabbard();
};

}  // namespace Velkar
