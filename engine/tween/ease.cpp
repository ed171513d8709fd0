/*
 * Turns tween progress into an eased value, normally from 0 to 1, though elastic and back curves
 * and flashes with negative decay can go outside that range. EaseValue is the entry point: it
 * fills in a NaN amplitude or period from the two default functions, answers the ends itself, then
 * evaluates the formula of the chosen curve. The amplitude and period arguments change meaning by
 * family: overshoot for back, swing size and wave length for elastic, flash count and decay for
 * flash. There is no shared mutable state, so calls do not depend on each other.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflection.h"

// A new enumerator needs a row here to be listed by name, and a case in EaseValue, or it eases
// linearly.
VELKAR_ENUM(engine::Ease, {{"Linear", engine::Ease::Linear},
                           {"InSine", engine::Ease::InSine},
                           {"OutSine", engine::Ease::OutSine},
                           {"InOutSine", engine::Ease::InOutSine},
                           {"InQuad", engine::Ease::InQuad},
                           {"OutQuad", engine::Ease::OutQuad},
                           {"InOutQuad", engine::Ease::InOutQuad},
                           {"InCubic", engine::Ease::InCubic},
                           {"OutCubic", engine::Ease::OutCubic},
                           {"InOutCubic", engine::Ease::InOutCubic},
                           {"InQuart", engine::Ease::InQuart},
                           {"OutQuart", engine::Ease::OutQuart},
                           {"InOutQuart", engine::Ease::InOutQuart},
                           {"InQuint", engine::Ease::InQuint},
                           {"OutQuint", engine::Ease::OutQuint},
                           {"InOutQuint", engine::Ease::InOutQuint},
                           {"InExpo", engine::Ease::InExpo},
                           {"OutExpo", engine::Ease::OutExpo},
                           {"InOutExpo", engine::Ease::InOutExpo},
                           {"InCirc", engine::Ease::InCirc},
                           {"OutCirc", engine::Ease::OutCirc},
                           {"InOutCirc", engine::Ease::InOutCirc},
                           {"InElastic", engine::Ease::InElastic},
                           {"OutElastic", engine::Ease::OutElastic},
                           {"InOutElastic", engine::Ease::InOutElastic},
                           {"InBack", engine::Ease::InBack},
                           {"OutBack", engine::Ease::OutBack},
                           {"InOutBack", engine::Ease::InOutBack},
                           {"InBounce", engine::Ease::InBounce},
                           {"OutBounce", engine::Ease::OutBounce},
                           {"InOutBounce", engine::Ease::InOutBounce},
                           {"Flash", engine::Ease::Flash},
                           {"InFlash", engine::Ease::InFlash},
                           {"OutFlash", engine::Ease::OutFlash},
                           {"InOutFlash", engine::Ease::InOutFlash}});

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas with the same steepness k = 2.75 * 2.75, which makes the first arc reach 1
// exactly at t = 1 / 2.75. Each later arc is centred on its own low point and lifted so that it
// meets its neighbour at 1: the second starts 0.5 / 2.75 before its centre, giving 0.25 + 0.75 =
// 1. Changing one constant alone opens a jump between arcs.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

// The phase shift that makes an elastic curve start at 0 for its amplitude and period.
float ElasticShift(float& amplitude, float period) {
    // asin(1 / amplitude) has no real result below 1, so the caller's amplitude is raised as well,
    // through the reference. A quarter period is what the general formula gives for amplitude 1:
    // 0.075 for a period of 0.3.
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        return period / 4.0f;
    }
    return period / kTwoPi * std::asin(1.0f / amplitude);
}

// One to `count` flashes between 0 and 1; see Ease::Flash.
float Flash(float t, float count, float decay) {
    const int flashes = std::max(1, static_cast<int>(std::lround(count)));
    decay = std::clamp(decay, -1.0f, 1.0f);
    const float at = t * static_cast<float>(flashes);
    // The cap keeps progress that rounds up to the very end in the last segment, with within = 1,
    // instead of opening one segment too many with the opposite direction.
    const int segment = std::min(static_cast<int>(at), flashes - 1);
    const float within = at - static_cast<float>(segment);
    // Even segments rise and odd ones fall. With count 2, decay 1 and t = 0.75: at = 1.5, segment
    // 1, raw 0.5, envelope 0.25, result 0.125.
    const float raw = segment % 2 == 0 ? within : 1.0f - within;
    const float envelope = 1.0f - decay * t;
    // Odd counts come to rest at the end value, even counts at the start value; the
    // envelope narrows (or widens) the swings away from where the curve comes to rest.
    if (flashes % 2 == 1) return 1.0f - (1.0f - raw) * envelope;
    return raw * envelope;
}

// Must round and floor the count exactly as Flash does, or the value at t = 1 would disagree with
// the curve leading up to it. An amplitude of 2.4 counts as 2 flashes and ends at 0; 2.5 rounds to
// 3 and ends at 1.
bool EndsAtStart(Ease ease, float amplitude) {
    switch (ease) {
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: {
            const long flashes = std::max(1L, std::lround(std::isnan(amplitude) ? 1.0f : amplitude));
            return flashes % 2 == 0;
        }
        default:
            return false;
    }
}

}  // namespace

// With 1.70158, OutBack peaks at about 1.1 near t = 0.58. For the flash eases, 1 means a single
// flash.
float DefaultEaseAmplitude(Ease ease) {
    switch (ease) {
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return 1.70158f;
        default:
            return 1.0f;
    }
}

// For the flash eases this is the decay, so 0 leaves the swings at full height.
float DefaultEasePeriod(Ease ease) {
    switch (ease) {
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return 0.3f;
        default:
            return 0.0f;
    }
}

float EaseValue(Ease ease, float t, float amplitude, float period) {
    if (std::isnan(amplitude)) amplitude = DefaultEaseAmplitude(ease);
    if (std::isnan(period)) period = DefaultEasePeriod(ease);
    // The ends are exact, so a finished tween sits exactly on its end (or start) value.
    if (t <= 0.0f) return 0.0f;
    // Some formulas only come close to their ends: OutExpo would stop at 1 - 2^-10, about 0.999.
    // Past this line t lies inside 0 to 1, which also keeps the square roots of the circular eases
    // real.
    if (t >= 1.0f) return EndsAtStart(ease, amplitude) ? 0.0f : 1.0f;

    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            if (t < 0.5f) return 2.0f * t * t;
            // Equals 1 - 2 * (1 - t)^2, the first half mirrored: t = 0.75 gives 0.875, and both
            // halves meet at 0.5.
            return -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // u runs from -1 to 0 over the second half, so the cube is negative and climbs to the
            // end value; at t = 0.5 both branches give 0.5.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = t - 1.0f;
            // An even power loses the sign of u, so it is subtracted from 1 here, where the cubic
            // and quintic forms add it.
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 10.0f * (2.0f * t - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (2.0f * t - 1.0f)));
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic: {
            // The period is a divisor below and in ElasticShift, so zero or negative values fall
            // back to the default.
            if (period <= 0.0f) period = 0.3f;
            // Has to run before amplitude is used, since it may raise it. The shift makes the sine
            // equal -1 / amplitude at u = 0, so the curve arrives at exactly 1 for any amplitude.
            const float shift = ElasticShift(amplitude, period);
            const float u = t - 1.0f;
            return -(amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * kTwoPi / period));
        }
        case Ease::OutElastic: {
            if (period <= 0.0f) period = 0.3f;
            const float shift = ElasticShift(amplitude, period);
            return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / period) + 1.0f;
        }
        case Ease::InOutElastic: {
            if (period <= 0.0f) period = 0.3f;
            const float shift = ElasticShift(amplitude, period);
            const float u = 2.0f * t - 1.0f;
            // One wave serves both halves. At u = 0 it is -1 / amplitude, so both branches give
            // 0.5 and join without a step.
            const float wave = std::sin((u - shift) * kTwoPi / period);
            if (u < 0.0f) return -0.5f * amplitude * std::pow(2.0f, 10.0f * u) * wave;
            return 0.5f * amplitude * std::pow(2.0f, -10.0f * u) * wave + 1.0f;
        }
        case Ease::InBack:
            // Negative while t < amplitude / (amplitude + 1), about 0.63 by default: the value
            // first pulls back below the start.
            return t * t * ((amplitude + 1.0f) * t - amplitude);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((amplitude + 1.0f) * u + amplitude) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is scaled by 0.5, which would also halve the overshoot; the larger factor
            // keeps it at about 0.1 for the default amplitude.
            const float s = amplitude * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce:
            // OutBounce run backwards and upside down, so the small bounces come first.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed and half height; t = 0.25 gives 0.5 *
            // (1 - 0.765625), about 0.117.
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Flash:
            // Amplitude is passed as the flash count and period as the decay.
            return Flash(t, amplitude, period);
        case Ease::InFlash:
            // The flash variants ease the progress first, with the same quadratics as the Quad
            // cases, so both the spacing of the flashes and the decay follow the eased time. Here
            // t = 0.5 is handled as 0.25.
            return Flash(t * t, amplitude, period);
        case Ease::OutFlash:
            return Flash(-t * (t - 2.0f), amplitude, period);
        case Ease::InOutFlash:
            return Flash(t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t, amplitude, period);
    }
    // Reached only when ease holds a value that has no case above; progress then passes through
    // unchanged.
    return t;
}

}  // namespace engine
