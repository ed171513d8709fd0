// The tween manager's per-frame cost: one step of many running tweens, on plain values
// through getter/setter pairs (one long pass each, the common case) and on object positions
// (endless yoyo loops; each write moves an object).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace {

// Long enough that no tween ends while the benchmark steps them.
constexpr float kLong = 1.0e6f;

engine::EngineOptions BenchOptions() {
    engine::EngineOptions options;
    options.fixedStep = 1.0 / 60;
    return options;
}

void BM_StepFloatTweens(benchmark::State& state) {
    engine::Engine engine(BenchOptions());
    auto& manager = *engine.Module<engine::TweenManager>();
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        float* value = &values[i];
        engine::tween::To<float>([value] { return *value; }, [value](float v) { *value = v; }, 1.0f, kLong);
    }
    for (auto _ : state) {
        manager.StepTweens(1.0f / 60, 1.0f / 60);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepFloatTweens)->Arg(10000);

void BM_StepObjectMoveTweens(benchmark::State& state) {
    engine::Engine engine(BenchOptions());
    auto& manager = *engine.Module<engine::TweenManager>();
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i) {
        engine::Object& object = engine::Object::Create("Mover");
        engine::tween::LocalMove(object, engine::Vec3(1.0f, 2.0f, 3.0f), 2.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state)
        manager.StepTweens(1.0f / 60, 1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepObjectMoveTweens)->Arg(1000)->Arg(10000);

}  // namespace
