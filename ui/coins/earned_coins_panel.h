// DaradEzivoduvora::UI::EarnedCoinsPanel: the coins earned in a run, on the win page. Shows
// a number at once or counts to one from the number on display.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/text_label.h"

namespace DaradEzivoduvora::UI {

class EarnedCoinsPanel : public engine::Component {
    VELKAR_REFLECTED(EarnedCoinsPanel);

public:
    // Shows the number at once and returns the panel, so that a count can be chained:
    // SetValue(0).AnimateTo(n). A running count is not stopped.
    EarnedCoinsPanel& SetValue(int value);
    void AnimateTo(int value);

    const engine::Tween& UpdateTween() const { return _updateTween; }

private:
    // A walk through the panel's calls; nothing calls it.
    void EXAMPLE();

    engine::Ref<engine::ui::TextLabel> _txtValue;
    float _updateDuration = 0.3f;  // seconds
    engine::Ease _updateEase = engine::Ease::OutQuad;
    engine::Tween _updateTween;
};

}  // namespace DaradEzivoduvora::UI
