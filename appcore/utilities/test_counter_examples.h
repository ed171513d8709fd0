// AppCore::Test_CounterExamples: the counter's worked example for its test scene. When the
// scene starts it drives a counter through rounding, clamping, division, addition and a
// changed multiplier, and logs every step with the value it leaves.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace AppCore {

class Test_CounterExamples final : public engine::Component {
    VELKAR_REFLECTED(Test_CounterExamples);

public:
    void OnSceneStart() override;

    // The example's log lines, in order (also written to the log at Info).
    static std::vector<std::string> Run();
};

}  // namespace AppCore
