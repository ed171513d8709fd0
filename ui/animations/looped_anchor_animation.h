// DaradEzivoduvora::UI::LoopedAnchorAnimation: swings its element from one anchored
// position to another and back without end, an attention hint. One cycle is 2 x _duration.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/ui/rect.h"

namespace DaradEzivoduvora::UI {

class LoopedAnchorAnimation : public engine::Component {
    VELKAR_REFLECTED(LoopedAnchorAnimation);

public:
    void Play();
    // Stops the loop where it is.
    void Stop();

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;

    const engine::Sequence& Loop() const { return _seq; }

private:
    void RunAnimation();
    engine::Tween MoveTo(engine::ui::Rect& rect, engine::Vec2 position);

    engine::Vec2 _startPos{0.0f, 0.0f};
    engine::Vec2 _endPos{0.0f, 0.0f};
    float _duration = 0.0f;  // seconds, each half of the loop
    engine::Ease _ease = engine::Ease::OutQuad;
    bool _playOnEnable = false;
    engine::Ref<engine::ui::Rect> _rect;
    engine::Sequence _seq;
};

}  // namespace DaradEzivoduvora::UI
