/*
 * Registers its two methods under string names so that a keyed event can reach them; each one only
 * raises its event.
 */
#include "gameplay/player/animation_events_receiver.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::AnimationEventsReceiver) {
    type.Operation("Hit", &AnimationEventsReceiver::Hit)
        .Operation("SwordInScabbard", &AnimationEventsReceiver::SwordInScabbard);
}

void AnimationEventsReceiver::Hit() {
    OnJumpAttackHit.Raise();
}

void AnimationEventsReceiver::SwordInScabbard() {
    OnSwordInScabbard.Raise();
}

}  // namespace Velkar
