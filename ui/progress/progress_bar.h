// DaradEzivoduvora::UI::ProgressBar: the HUD's level progress bar. A filled image shows a
// value from 0 to 1, two labels show the level number, and the finish emblem at the bar's end
// can be punched. It knows nothing of the game: the HUD feeds it and decides when to hide it.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_label.h"

namespace DaradEzivoduvora::UI {

class AnchorMoveAnimation;

class ProgressBar : public engine::Component {
    VELKAR_REFLECTED(ProgressBar);

public:
    float Value() const { return _value; }
    // SetValue(value, 0, no easing).
    void SetValue(float value);
    // Animates the fill to the value clamped to [0, 1]; without an easing the tween's own
    // (out quad) applies. Returns the fill tween, to which callers may attach callbacks.
    engine::Tween SetValue(float value, float duration, std::optional<engine::Ease> ease = std::nullopt);
    void SetLevelNumber(int levelNumber);
    // Slide from off screen to the bar's place, and back.
    void Show();
    void Hide();
    // A springy pulse of the emblem's scale that ends at its start scale.
    engine::Tween PunchFinishEmblem();

    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void SetActualLevelNumber();
    void FinishTweens();

    engine::Ref<engine::ui::Image> _fillImage;
    engine::Ref<engine::ui::Rect> _finishEmblem;
    engine::Ref<AnchorMoveAnimation> _showHideAnimation;
    engine::Ref<engine::ui::TextLabel> _txtLevelInRect;
    engine::Ref<engine::ui::TextLabel> _txtLevelAbove;
    bool _updateOnEnable = false;
    engine::Vec3 _punch{0.0f};
    float _duration = 0.0f;  // seconds
    int _vibrato = 10;
    engine::Ease _ease = engine::Ease::OutQuad;
    float _value = 0.0f;  // 0..1
    engine::Tween _setValueTween;
    engine::Tween _punchTween;
};

}  // namespace DaradEzivoduvora::UI
