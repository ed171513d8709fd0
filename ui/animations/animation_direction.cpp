/*
 * Pairs each direction with the name by which reflection can refer to it.
 */
#include "ui/animations/animation_direction.h"

#include "engine/core/reflection.h"

VELKAR_ENUM(DaradEzivoduvora::UI::AnimationDirection,
            {{"StartToEnd", DaradEzivoduvora::UI::AnimationDirection::StartToEnd},
             {"EndToStart", DaradEzivoduvora::UI::AnimationDirection::EndToStart}});
