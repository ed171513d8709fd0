// Easing curves: how a tween's progress (0 at its start, 1 at its end) maps to the share of
// the way from the start value to the end value. Every curve gives 0 at 0; every curve but
// an even flash count gives exactly 1 at 1.
#pragma once

#include <limits>

namespace engine {

enum class Ease : int {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    // The value flashes between start and end: `amplitude` is the number of flashes (one
    // flash is a plain linear move), `period` in [-1, 1] shrinks (> 0) or grows (< 0) the
    // later flashes. An even count ends back at the start value. The In/Out forms run the
    // flashes on an in/out quad clock.
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// Passed for a curve parameter to use the curve's own default.
inline constexpr float kEaseDefault = std::numeric_limits<float>::quiet_NaN();

// An easing with its two parameters resolved: `amplitude` is the overshoot of the back
// curves, the amplitude of the elastic ones and the flash count; `period` is the elastic
// period and the flash decay.
struct EaseCurve {
    Ease ease = Ease::OutQuad;
    float amplitude = kEaseDefault;
    float period = kEaseDefault;

    // The share of the way at progress t (not clamped: back and elastic overshoot).
    float Evaluate(float t) const;
};

// The share of the way at progress t in [0, 1] with the given parameters (NaN: default).
float EaseValue(Ease ease, float t, float amplitude = kEaseDefault, float period = kEaseDefault);

// The curves most tweens use, inside the ends, without a call: true with `share` set, or
// false when EaseValue gives the share.
inline bool EaseWithoutCall(Ease ease, float t, float& share) {
    if (!(t > 0.0f && t < 1.0f)) return false;
    switch (ease) {
        case Ease::Linear:
            share = t;
            return true;
        case Ease::InQuad:
            share = t * t;
            return true;
        case Ease::OutQuad:
            share = -t * (t - 2.0f);
            return true;
        default:
            return false;
    }
}

inline float EaseCurve::Evaluate(float t) const {
    float share = 0.0f;
    if (EaseWithoutCall(ease, t, share)) return share;
    return EaseValue(ease, t, amplitude, period);
}

// Whether the curve reads its amplitude or period (the elastic, back and flash curves); the
// others give the same values whatever they are.
constexpr bool UsesParameters(Ease ease) {
    return (ease >= Ease::InElastic && ease <= Ease::InOutBack) || ease >= Ease::Flash;
}

// The curve's defaults: back overshoot 1.70158, elastic amplitude 1 and period 0.3, one
// flash with no decay.
float DefaultEaseAmplitude(Ease ease);
float DefaultEasePeriod(Ease ease);

}  // namespace engine
