// DaradEzivoduvora::UI::AnchorMoveAnimation: slides its element between two anchored
// positions. Users keep the on-screen place in _startPos and the off-screen one in _endPos,
// so showing plays EndToStart and hiding StartToEnd.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect.h"
#include "ui/animations/animation_direction.h"

namespace DaradEzivoduvora::UI {

class AnchorMoveAnimation : public engine::Component {
    VELKAR_REFLECTED(AnchorMoveAnimation);

public:
    // Jumps to one end and moves to the other.
    void Play(AnimationDirection animationDirection);
    // Stops the move where it is.
    void Stop();

    void OnCreate() override;
    void OnDeactivated() override;

    const engine::Tween& MoveTween() const { return _moveTween; }

private:
    // Scene event lists pass the direction as its number (anything but 0 is EndToStart).
    void PlayDirection(int animationDirection);

    engine::Vec2 _startPos{0.0f, 0.0f};
    engine::Vec2 _endPos{0.0f, 0.0f};
    float _duration = 0.0f;  // seconds
    engine::Ease _ease = engine::Ease::OutQuad;
    engine::Ref<engine::ui::Rect> _rect;
    engine::Tween _moveTween;
};

}  // namespace DaradEzivoduvora::UI
