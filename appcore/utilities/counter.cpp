/*
 * Carries out the counter's arithmetic, rounding and event firing. Set, the mode and range setters
 * and Invoke pass through Store, which the range and the operations reach by a back pointer to
 * their owner. Invoke scales its argument, lets the subclass combine it with the current value and
 * stores the result.
 */
#include "appcore/utilities/counter.h"

#include <cmath>
#include <limits>

VELKAR_ENUM(AppCore::Counter::RoundType, {{"None", AppCore::Counter::RoundType::None},
                                          {"ToNearest", AppCore::Counter::RoundType::ToNearest},
                                          {"DropDecimal", AppCore::Counter::RoundType::DropDecimal}});

// The events and back pointers are not registered as fields; the constructor and Init set the
// pointers.
VELKAR_REFLECT(AppCore::Counter) {
    type.Field<&Counter::_value>()
        .Field<&Counter::_roundType>()
        .Field<&Counter::_clamp>()
        .Field<&Counter::_clampRange>()
        .Field<&Counter::_addOperation>()
        .Field<&Counter::_substractOperation>()
        .Field<&Counter::_multiplyOperation>()
        .Field<&Counter::_divideOperation>();
}
VELKAR_REFLECT(AppCore::Counter::ClampSettings) {
    type.Field<&ClampSettings::_min>().Field<&ClampSettings::_max>();
}
VELKAR_REFLECT(AppCore::Counter::Operation) {
    type.Field<&Operation::_multiplier>();
}
VELKAR_REFLECT(AppCore::Counter::AddOperation) {}
VELKAR_REFLECT(AppCore::Counter::SubstractOperation) {}
VELKAR_REFLECT(AppCore::Counter::MultiplyOperation) {}
VELKAR_REFLECT(AppCore::Counter::DivideOperation) {}

namespace AppCore {

Counter::Counter() {
    // Wired at once as well as by Init, so a counter used before Init cannot reach a missing
    // owner.
    _clampRange.SetCounter(this);
    _addOperation.SetCounter(this);
    _substractOperation.SetCounter(this);
    _multiplyOperation.SetCounter(this);
    _divideOperation.SetCounter(this);
}

void Counter::Init(float value, RoundType roundType, bool clamp, float min, float max) {
    _clampRange.SetCounter(this);
    _addOperation.SetCounter(this);
    _substractOperation.SetCounter(this);
    _multiplyOperation.SetCounter(this);
    _divideOperation.SetCounter(this);
    SetCounterRoundType(roundType);
    SetClamp(clamp);
    _clampRange.SetMin(min);
    _clampRange.SetMax(max);
    // Comes last so that the new value meets the final range; the stores before it work on the old
    // value.
    Set(value);
}

void Counter::Set(float value) {
    Store(value);
    // Reports the stored value, not the argument: Set(15) with a range of 0 to 10 raises 10.
    OnSet.Raise(_value);
}

void Counter::SetCounterRoundType(RoundType roundType) {
    _roundType = roundType;
    Store(_value);
}

void Counter::SetClamp(bool clamp) {
    _clamp = clamp;
    Store(_value);
}

void Counter::Store(float value) {
    if (_clamp) {
        if (value < _clampRange.Min()) {
            value = _clampRange.Min();
        } else if (value > _clampRange.Max()) {
            value = _clampRange.Max();
        }
    }
    value = Round(value, _roundType);
    // Assigned before the event, so a listener that reads Value() sees the new number.
    _value = value;
    OnChanged.Raise(value);
}

float Counter::Round(float value, RoundType roundType) {
    switch (roundType) {
        case RoundType::ToNearest: {
            // Doubles keep the added half exact: as floats, 0.49999997 + 0.5 would round up to 1
            // and give 1 in place of 0.
            double v = value;
            double whole = 0.0;
            double fraction = std::modf(v, &whole);
            // Decides the exact halves: 3.5 has the odd whole 3 and goes to 4, while -2.5 has the
            // even whole -2 and stays there.
            bool wholeIsOdd = std::fmod(whole, 2.0) != 0.0;
            if (v >= 0.0) {
                if (fraction == 0.5) return static_cast<float>(wholeIsOdd ? whole + 1.0 : whole);
                return static_cast<float>(std::floor(v + 0.5));
            }
            if (fraction == -0.5) return static_cast<float>(wholeIsOdd ? whole - 1.0 : whole);
            return static_cast<float>(std::ceil(v - 0.5));
        }
        case RoundType::DropDecimal: {
            if (std::isnan(value)) return 0.0f;
            double v = std::trunc(static_cast<double>(value));
            constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
            constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
            // Limited before the cast, which is undefined beyond the integer's range. 3e9 becomes
            // 2147483647, which as a float is 2147483648.
            if (v < kLowest) v = kLowest;
            if (v > kHighest) v = kHighest;
            return static_cast<float>(static_cast<std::int32_t>(v));
        }
        case RoundType::None:
        default:
            return value;
    }
}

void Counter::ClampSettings::SetMin(float min) {
    _min = min;
    // The value is stored again before the event, so a listener finds it already adjusted to the
    // new bound.
    Restore();
    OnMinChanged.Raise(min);
}

void Counter::ClampSettings::SetMax(float max) {
    _max = max;
    Restore();
    OnMaxChanged.Raise(max);
}

void Counter::ClampSettings::Restore() {
    if (_counter) _counter->Store(_counter->Value());
}

void Counter::Operation::SetMultiplier(float multiplier) {
    // The counter's value is not touched; the new multiplier applies from the next Invoke.
    _multiplier = multiplier;
    OnMultiplierChanged.Raise(multiplier);
}

void Counter::Operation::Invoke(float value) {
    // With multiplier 2, adding 3 to 10 stores 16 and reports 6. The report is the scaled amount
    // even when clamping cuts the change short.
    float amount = _multiplier * value;
    if (_counter) _counter->Store(InvokeOperation(_counter->Value(), amount));
    OnInvoked.Raise(amount);
}

}  // namespace AppCore
