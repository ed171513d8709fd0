/*
 * Gives each value kind the wording used in the message about a mismatched from value.
 */
#include "engine/tween/tween_driver.h"

namespace engine {

const char* TweenValueKindName(TweenValueKind kind) {
    switch (kind) {
        case TweenValueKind::Float:
            return "float";
        case TweenValueKind::Vec2:
            return "2D vector";
        case TweenValueKind::Vec3:
            return "3D vector";
        case TweenValueKind::Color:
            return "colour";
        case TweenValueKind::Quat:
            return "rotation";
    }
    // Reached only by a number outside the enum.
    return "value";
}

}  // namespace engine
