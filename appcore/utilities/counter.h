// AppCore::Counter: a number for game logic (a score, a currency, a multiplier) that is
// optionally clamped to a range and rounded, changed through four operations that each carry
// their own multiplier, and that reports every store through events.
//
// Every store of the value goes the same way: clamp (when on), round, store, OnChanged. No
// setter compares old and new values: each call stores and fires.
//
// Event order:
//   Set(v)                 OnChanged(stored), OnSet(stored)
//   Add.Invoke(v) etc.     OnChanged(stored), the operation's OnInvoked(multiplier × v)
//   ClampRange().SetMin(m) OnChanged(value re-stored), OnMinChanged(m)   (SetMax alike)
//   SetCounterRoundType, SetClamp: OnChanged(value re-stored)
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/reflection.h"

namespace AppCore {

class Counter {
    VELKAR_REFLECTED(Counter);

public:
    enum class RoundType : std::int32_t { None = 0, ToNearest = 1, DropDecimal = 2 };

    // The range the value is clamped to while clamping is on. With Min above Max, values
    // below Min become Min and all others Max.
    class ClampSettings {
        VELKAR_REFLECTED(ClampSettings);

    public:
        engine::Event<float> OnMinChanged;
        engine::Event<float> OnMaxChanged;

        float Min() const { return _min; }
        float Max() const { return _max; }
        void SetMin(float min);
        void SetMax(float max);
        void SetCounter(Counter* counter) { _counter = counter; }

    private:
        void Restore();

        Counter* _counter = nullptr;
        float _min = 0.0f;
        float _max = 1.0f;
    };

    // One arithmetic operation on the counter: Invoke(v) applies it with multiplier × v.
    class Operation {
        VELKAR_REFLECTED(Operation);

    public:
        Operation() = default;
        Operation(const Operation&) = delete;
        Operation& operator=(const Operation&) = delete;
        virtual ~Operation() = default;

        engine::Event<float> OnInvoked;
        engine::Event<float> OnMultiplierChanged;

        float Multiplier() const { return _multiplier; }
        void SetMultiplier(float multiplier);
        void Invoke(float value);
        void SetCounter(Counter* counter) { _counter = counter; }

    protected:
        virtual float InvokeOperation(float counterValue, float value) = 0;

    private:
        float _multiplier = 1.0f;
        Counter* _counter = nullptr;
    };

    class AddOperation final : public Operation {
        VELKAR_REFLECTED(AddOperation);
        VELKAR_REFLECTED_BASE(Operation);

    protected:
        float InvokeOperation(float counterValue, float value) override { return counterValue + value; }
    };
    class SubstractOperation final : public Operation {
        VELKAR_REFLECTED(SubstractOperation);
        VELKAR_REFLECTED_BASE(Operation);

    protected:
        float InvokeOperation(float counterValue, float value) override { return counterValue - value; }
    };
    class MultiplyOperation final : public Operation {
        VELKAR_REFLECTED(MultiplyOperation);
        VELKAR_REFLECTED_BASE(Operation);

    protected:
        float InvokeOperation(float counterValue, float value) override { return counterValue * value; }
    };
    // Float division: dividing by zero gives an infinity (NaN for 0 / 0), which clamping
    // turns into Max or Min.
    class DivideOperation final : public Operation {
        VELKAR_REFLECTED(DivideOperation);
        VELKAR_REFLECTED_BASE(Operation);

    protected:
        float InvokeOperation(float counterValue, float value) override { return counterValue / value; }
    };

    // Fired by Set, after OnChanged.
    engine::Event<float> OnSet;
    // Fired by every store of the value.
    engine::Event<float> OnChanged;

    // The clamp settings and the operations reach the counter through a back reference, so
    // a counter stays where it was made.
    Counter();
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;

    // Configures the counter in this order: round type, clamp flag, Min, Max (each re-stores
    // the current value, so the set-up stores are reported and may clamp to a range still
    // being set up), then Set(value).
    void Init(float value, RoundType roundType = RoundType::None, bool clamp = false, float min = 0.0f,
              float max = 1.0f);
    void Set(float value);

    float Value() const { return _value; }
    RoundType CounterRoundType() const { return _roundType; }
    void SetCounterRoundType(RoundType roundType);
    bool Clamp() const { return _clamp; }
    void SetClamp(bool clamp);

    ClampSettings& ClampRange() { return _clampRange; }
    AddOperation& Add() { return _addOperation; }
    SubstractOperation& Substract() { return _substractOperation; }
    MultiplyOperation& Multiply() { return _multiplyOperation; }
    DivideOperation& Divide() { return _divideOperation; }

    // Rounding by type. ToNearest sends halves to the even neighbour (2.5 -> 2, -3.5 -> -4);
    // DropDecimal cuts the fraction toward zero as a 32-bit integer would, saturating at that
    // integer's range, with NaN as 0. Any other type leaves the value as it is.
    static float Round(float value, RoundType roundType);

private:
    friend class ClampSettings;
    friend class Operation;

    // The one path by which the value changes: clamp, round, store, OnChanged.
    void Store(float value);

    float _value = 0.0f;
    RoundType _roundType = RoundType::None;
    bool _clamp = false;
    ClampSettings _clampRange;
    AddOperation _addOperation;
    SubstractOperation _substractOperation;
    MultiplyOperation _multiplyOperation;
    DivideOperation _divideOperation;
};

}  // namespace AppCore
