// The end of the finish road: the boss that the final jump attack throws away, and the
// confetti of a win.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace Velkar {

class Finish : public engine::Component {
    VELKAR_REFLECTED(Finish);

public:
    engine::Ref<engine::Object> confetti;
    engine::Ref<engine::Object> boss;
    float bossForcePower = 10.0f;

    void OnSceneStart() override;

private:
    void OnWin();
    void EnableBossRagdoll();
};

}  // namespace Velkar
