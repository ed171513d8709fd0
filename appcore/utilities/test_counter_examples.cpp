/*
 * Runs one counter through a fixed script and records each step as text with the value it leaves,
 * then logs the lines at scene start. The steps share that counter, so reordering them changes the
 * later results.
 */
#include "appcore/utilities/test_counter_examples.h"

#include <fmt/format.h>

#include "appcore/utilities/counter.h"
#include "engine/core/log.h"

VELKAR_REFLECT(AppCore::Test_CounterExamples) {}

namespace AppCore {

std::vector<std::string> Test_CounterExamples::Run() {
    std::vector<std::string> lines;
    Counter counter;
    auto step = [&](const std::string& what) {
        // Reads the value when called, so each step call must follow the operation it describes.
        lines.push_back(fmt::format("{} -> {}", what, counter.Value()));
    };

    counter.Init(99.9f, Counter::RoundType::ToNearest, true, 0.0f, 100.0f);
    step("Init(99.9, ToNearest, clamp 0..100)");
    counter.SetCounterRoundType(Counter::RoundType::None);
    step("CounterRoundType = None");
    counter.Divide().Invoke(2.0f);
    step("Divide.Invoke(2)");
    counter.Add().Invoke(2.0f);
    step("Add.Invoke(2)");
    counter.Add().SetMultiplier(2.5f);
    float added = 0.0f;
    counter.Add().OnInvoked.Subscribe(&added, [&added](float amount) { added = amount; });
    counter.Add().Invoke(2.0f);
    // Formatted after Invoke, so it shows the amount the subscriber stored.
    step(fmt::format("Add.Multiplier = 2.5, Add.Invoke(2) adds {}", added));
    counter.Set(500.0f);
    step("Set(500), clamped");
    counter.Divide().Invoke(0.0f);
    step("Divide.Invoke(0), clamped");
    counter.SetCounterRoundType(Counter::RoundType::ToNearest);
    // 2.5 and 3.5 are exact ties: rounding to even gives 2 and 4, rounding away from zero 3 and 4.
    counter.Set(2.5f);
    step("ToNearest, Set(2.5)");
    counter.Set(3.5f);
    step("ToNearest, Set(3.5)");
    counter.SetCounterRoundType(Counter::RoundType::DropDecimal);
    counter.Set(2.7f);
    step("DropDecimal, Set(2.7)");
    return lines;
}

void Test_CounterExamples::OnSceneStart() {
    for (const std::string& line : Run())
        engine::log::Info("Counter example: {}", line);
}

}  // namespace AppCore
