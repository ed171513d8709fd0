// AppCore::TweenExtensions: stopping the animation a component keeps in a handle field,
// only while it actually runs.
#pragma once

#include "engine/tween/tween.h"

namespace AppCore {

class TweenExtensions {
public:
    TweenExtensions() = delete;

    // Kills the tween only if it is active (exists and was not killed) and playing; returns
    // whether it did. A paused tween, an ended one and an empty handle are left alone, and so
    // is a tween inside a sequence (it ends with its sequence): all give false.
    // complete true: the tween first jumps to its end and runs its completion callbacks;
    // false: it stops where it stands, without callbacks.
    static bool KillIfActiveOrPlaying(const engine::Tween& tween, bool complete);
    // Kills the tween only if the handle is set and the tween plays (a killed tween does
    // not); returns whether it did.
    static bool KillIfPlaying(const engine::Tween& tween, bool complete);
};

}  // namespace AppCore
