#include "appcore/utilities/tween_extensions.h"

namespace AppCore {

bool TweenExtensions::KillIfActiveOrPlaying(const engine::Tween& tween, bool complete) {
    if (!tween.IsActive() || !tween.IsPlaying()) return false;
    engine::Tween(tween).Kill(complete);
    return true;
}

bool TweenExtensions::KillIfPlaying(const engine::Tween& tween, bool complete) {
    if (!tween.IsSet() || !tween.IsPlaying()) return false;
    engine::Tween(tween).Kill(complete);
    return true;
}

}  // namespace AppCore
