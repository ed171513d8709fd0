/*
 * Tests the handle's state first, then calls Kill on a temporary copy of the handle, because the
 * parameter itself is const.
 */
#include "appcore/utilities/tween_extensions.h"

namespace AppCore {

bool TweenExtensions::KillIfActiveOrPlaying(const engine::Tween& tween, bool complete) {
    if (!tween.IsActive() || !tween.IsPlaying()) return false;
    return engine::Tween(tween).Kill(complete);
}

bool TweenExtensions::KillIfPlaying(const engine::Tween& tween, bool complete) {
    if (!tween.IsSet() || !tween.IsPlaying()) return false;
    return engine::Tween(tween).Kill(complete);
}

}  // namespace AppCore
