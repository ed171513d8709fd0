/*
 * Exercises a counter that passes its value through optional rounding and clamping whenever it is
 * stored, and reports the result through events. The arithmetic operations scale their operand by
 * a multiplier, apply it to the stored value and then announce the operand they used. Changing the
 * rounding, the clamp switch or the range stores the current value again, so these settings can
 * alter it for good. The tests compare final values and, through a text log, the exact order of
 * events; the last ones configure a counter from JSON and run the example component.
 */
#include "appcore/utilities/counter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "appcore/utilities/test_counter_examples.h"
#include "engine/core/engine.h"
#include "engine/core/field_io.h"
#include "engine/core/log.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace AppCore {
namespace {

using RoundType = Counter::RoundType;

// Records every event of a counter as text, in the order they fire.
struct EventLog {
    std::vector<std::string> lines;

    // The handlers capture this log's address, so it has to stay in place while the counter can
    // still fire. Events of Substract and Multiply are not subscribed and leave no line.
    explicit EventLog(Counter& counter) {
        counter.OnChanged.Subscribe(this, [this](float v) { Add("changed", v); });
        counter.OnSet.Subscribe(this, [this](float v) { Add("set", v); });
        counter.ClampRange().OnMinChanged.Subscribe(this, [this](float v) { Add("min", v); });
        counter.ClampRange().OnMaxChanged.Subscribe(this, [this](float v) { Add("max", v); });
        counter.Add().OnInvoked.Subscribe(this, [this](float v) { Add("added", v); });
        counter.Divide().OnInvoked.Subscribe(this, [this](float v) { Add("divided", v); });
        counter.Add().OnMultiplierChanged.Subscribe(this, [this](float v) { Add("multiplier", v); });
    }
    void Add(const char* what, float value) { lines.push_back(std::string(what) + " " + Text(value)); }
    // std::to_string writes six decimals. Trailing zeros are cut first and then a bare point: 2.5
    // goes from "2.500000" to "2.5", and 100 from "100.000000" through "100." to "100". The point
    // keeps the zeros of the whole part from being cut.
    static std::string Text(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }
    // Hands over the lines and leaves the log empty, so a later check sees just what happened
    // since.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

TEST(Counter, WorkedExample) {
    Counter counter;
    counter.Init(99.9f, RoundType::ToNearest, true, 0.0f, 100.0f);
    EXPECT_EQ(counter.Value(), 100.0f);
    // Attached after Init, so the set-up events stay out of the expected list.
    EventLog log(counter);

    // Setting the type stores the value again, which explains the first "changed 100". No "set"
    // follows, because that event belongs to Set.
    counter.SetCounterRoundType(RoundType::None);
    EXPECT_EQ(counter.Value(), 100.0f);
    counter.Divide().Invoke(2.0f);
    EXPECT_EQ(counter.Value(), 50.0f);
    counter.Add().Invoke(2.0f);
    EXPECT_EQ(counter.Value(), 52.0f);
    counter.Add().SetMultiplier(2.5f);
    // The operand is scaled to 2 × 2.5 = 5, giving 52 + 5 = 57. The event carries the scaled 5,
    // not the 2 passed in.
    counter.Add().Invoke(2.0f);
    EXPECT_EQ(counter.Value(), 57.0f);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"changed 100", "changed 50", "divided 2", "changed 52",
                                                    "added 2", "multiplier 2.5", "changed 57", "added 5"}));
}

TEST(Counter, InitReportsEachSetUpStepInOrder) {
    Counter counter;
    // Attached before Init, unlike in the worked example, so that its steps show. In each pair
    // "changed" precedes the "min", "max" or "set" that belongs to it.
    EventLog log(counter);
    counter.Init(5.0f, RoundType::None, true, 2.0f, 8.0f);
    // The starting 0 is clamped to the default [0, 1], then to [2, 1] (below Min: Min), then
    // [2, 8]; only the final Set applies the finished range to the value asked for.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"changed 0", "changed 0", "changed 2", "min 2",
                                                    "changed 2", "max 8", "changed 5", "set 5"}));
    EXPECT_EQ(counter.Value(), 5.0f);
}

TEST(Counter, EveryStoreFiresEvenWithoutAChange) {
    Counter counter;
    counter.Init(0.0f);
    EventLog log(counter);
    counter.Set(3.0f);
    counter.Set(3.0f);
    counter.Add().SetMultiplier(1.0f);
    EXPECT_EQ(log.Take(),
              (std::vector<std::string>{"changed 3", "set 3", "changed 3", "set 3", "multiplier 1"}));
}

TEST(Counter, ClampKeepsTheStoredValueWhenTheRangeMoves) {
    Counter counter;
    counter.Init(0.0f, RoundType::None, true, 0.0f, 1.0f);
    counter.Set(5.0f);
    EXPECT_EQ(counter.Value(), 1.0f);
    // The 5 asked for earlier was stored as 1, so widening the range cannot bring it back.
    counter.ClampRange().SetMax(10.0f);
    EXPECT_EQ(counter.Value(), 1.0f);
    // 1 - 4 = -3, which the lower border lifts to 0.
    counter.Substract().Invoke(4.0f);
    EXPECT_EQ(counter.Value(), 0.0f);

    // Min above Max: below Min gives Min, everything else Max.
    counter.ClampRange().SetMin(6.0f);
    // The previous call raised the stored 0 to 6. Now 6 is not below Min 6, so it becomes Max 3.
    // By the same rule Set(7) gives 3, while Set(4) lies below Min and gives 6.
    counter.ClampRange().SetMax(3.0f);
    counter.Set(7.0f);
    EXPECT_EQ(counter.Value(), 3.0f);
    counter.Set(4.0f);
    EXPECT_EQ(counter.Value(), 6.0f);

    // Turning clamping off leaves the clamped value; turning it on clamps again.
    counter.ClampRange().SetMin(0.0f);
    counter.SetClamp(false);
    counter.Set(50.0f);
    EXPECT_EQ(counter.Value(), 50.0f);
    counter.SetClamp(true);
    EXPECT_EQ(counter.Value(), 3.0f);
}

TEST(Counter, DivisionByZeroFollowsFloatArithmetic) {
    Counter clamped;
    clamped.Init(5.0f, RoundType::None, true, 0.0f, 100.0f);
    // 5 / 0 is positive infinity in float arithmetic, and the clamp turns it into the upper
    // border.
    clamped.Divide().Invoke(0.0f);
    EXPECT_EQ(clamped.Value(), 100.0f);
    clamped.Multiply().Invoke(-1.0f);  // the multiplier is on the operand: 100 × -1
    EXPECT_EQ(clamped.Value(), 0.0f);

    Counter free;
    free.Init(-5.0f);
    // Without a clamp the infinity is stored as it is, with the sign of the dividend.
    free.Divide().Invoke(0.0f);
    EXPECT_EQ(free.Value(), -std::numeric_limits<float>::infinity());
}

TEST(Counter, RoundsByType) {
    struct Case {
        RoundType type;
        float in;
        float out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The value 0.49999997 catches
    // rounding done by adding 0.5 and taking the floor, since that float sum is already 1.
    // DropDecimal cuts toward zero, stops at the 32-bit integer limits and turns NaN into 0. A
    // type outside the enum behaves like None.
    for (Case c : std::vector<Case>{{RoundType::ToNearest, 2.5f, 2.0f},
                                    {RoundType::ToNearest, 3.5f, 4.0f},
                                    {RoundType::ToNearest, 2.6f, 3.0f},
                                    {RoundType::ToNearest, 2.4f, 2.0f},
                                    {RoundType::ToNearest, 0.5f, 0.0f},
                                    {RoundType::ToNearest, -0.5f, 0.0f},
                                    {RoundType::ToNearest, -2.5f, -2.0f},
                                    {RoundType::ToNearest, -3.5f, -4.0f},
                                    {RoundType::ToNearest, -2.6f, -3.0f},
                                    {RoundType::ToNearest, 99.9f, 100.0f},
                                    {RoundType::ToNearest, 0.49999997f, 0.0f},
                                    {RoundType::DropDecimal, 2.7f, 2.0f},
                                    {RoundType::DropDecimal, -2.7f, -2.0f},
                                    {RoundType::DropDecimal, 1e12f, 2147483647.0f},
                                    {RoundType::DropDecimal, -inf, -2147483648.0f},
                                    {RoundType::DropDecimal, std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                    {RoundType::None, 2.7f, 2.7f},
                                    {static_cast<RoundType>(7), 2.7f, 2.7f}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.in);
        Counter counter;
        counter.Init(0.0f, c.type);
        counter.Set(c.in);
        EXPECT_EQ(counter.Value(), c.out);
    }
}

TEST(Counter, RoundingIsAppliedToTheStoredValue) {
    Counter counter;
    counter.Init(2.7f, RoundType::None);
    // The cut 2 replaces 2.7 in the store, so going back to None below has no fraction left to
    // restore.
    counter.SetCounterRoundType(RoundType::DropDecimal);
    EXPECT_EQ(counter.Value(), 2.0f);
    counter.SetCounterRoundType(RoundType::None);
    EXPECT_EQ(counter.Value(), 2.0f);
}

TEST(Counter, IsUsableBeforeInit) {
    Counter counter;
    // The value starts at 0 and clamping starts off: 3 is kept although the default Max is 1.
    counter.Add().Invoke(3.0f);
    EXPECT_EQ(counter.Value(), 3.0f);
    counter.ClampRange().SetMax(10.0f);
    EXPECT_EQ(counter.ClampRange().Max(), 10.0f);
}

TEST(Counter, IsConfigurableFromContent) {
    EXPECT_EQ(engine::EnumMemberCount<RoundType>(), 3);
    const engine::TypeInfo* type = engine::TypeOf<Counter>();
    ASSERT_NE(type, nullptr);
    Counter counter;
    engine::ReadContext context{.file = "scenes/Test.json", .objectPath = "Panel"};
    engine::ReadFields(*type, &counter, nlohmann::json::parse(R"({"_value": 3, "_roundType": "ToNearest",
        "_clamp": true, "_clampRange": {"_min": 1, "_max": 10}, "_addOperation": {"_multiplier": 2}})"),
                       context);
    EXPECT_EQ(counter.Value(), 3.0f);
    EXPECT_EQ(counter.CounterRoundType(), RoundType::ToNearest);
    EXPECT_EQ(counter.ClampRange().Max(), 10.0f);
    // 3 + 4.5 × 2 = 12, cut to the Max of 10. Without the multiplier from the JSON the sum would
    // be 7.5 and never reach the border, so this one value checks both settings.
    counter.Add().Invoke(4.5f);
    EXPECT_EQ(counter.Value(), 10.0f);
}

TEST(Counter, TheExampleSceneLogsTheWorkedExample) {
    engine::Engine engine{{.fixedStep = 1.0 / 60}};
    // Capturing starts before the component exists, so lines logged while it is added or during
    // the frame are counted.
    engine::LogCapture log;
    engine::Object::Create("Examples").AddComponent<Test_CounterExamples>();
    engine.RunFrame();
    EXPECT_EQ(Test_CounterExamples::Run(),
              (std::vector<std::string>{
                  "Init(99.9, ToNearest, clamp 0..100) -> 100", "CounterRoundType = None -> 100",
                  "Divide.Invoke(2) -> 50", "Add.Invoke(2) -> 52",
                  "Add.Multiplier = 2.5, Add.Invoke(2) adds 5 -> 57", "Set(500), clamped -> 100",
                  "Divide.Invoke(0), clamped -> 100", "ToNearest, Set(2.5) -> 2", "ToNearest, Set(3.5) -> 4",
                  "DropDecimal, Set(2.7) -> 2"}));
    // Counted after both the frame and the direct Run call: ten means the lines were logged once
    // in total.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Counter example: "), 10);
}

}  // namespace
}  // namespace AppCore
