// DaradEzivoduvora::UI::CoinsCounter: a coin counter for a screen corner. It holds an
// integer value that changes at once; its label counts to it, optionally pulsing its text,
// nudging a part of itself and floating the amount added or removed.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect.h"
#include "engine/ui/size_fitter.h"
#include "engine/ui/text_label.h"

namespace DaradEzivoduvora::UI {

class AnchorMoveAnimation;
class FloatingTextSpawner;

class CoinsCounter : public engine::Component {
    VELKAR_REFLECTED(CoinsCounter);

public:
    // Slides on screen (the animation's end-to-start) and off it (start-to-end).
    void Show();
    void Hide();
    // Sets the value and shows it at once (a running count is not stopped).
    void SetValue(int value);
    int GetValue() const { return _value; }
    // Positive amounts only; the label counts from the number it shows to the new value.
    void Add(int value);
    void Remove(int value);

    void OnFrame() override {}

    const engine::Tween& UpdateTween() const { return _updateTween; }

private:
    void AnimatedUpdate();
    void TextScaleAnimation();
    void BarShiftAnimation();
    void UpdateSizeFilter();
    void ShowNumber(int number);

    engine::Ref<engine::ui::SizeFitter> _sizeFilter;
    engine::Ref<engine::ui::TextLabel> _txtValue;
    engine::Ref<AnchorMoveAnimation> _showHideAnimation;
    float _updateDuration = 0.0f;  // seconds
    engine::Ease _updateEase = engine::Ease::OutQuad;
    bool _useTextScale = false;
    float _animatedTextScale = 1.1f;
    float _defaultTextScale = 1.0f;
    float _scaleDuration = 0.3f;  // seconds, each half of the pulse
    engine::Ease _scaleEase = engine::Ease::OutQuad;
    bool _useBarShift = false;
    engine::Ref<engine::ui::Rect> _pivot;  // rests at anchored position (0, 0)
    engine::Vec2 _anchorShift{0.0f, 0.0f};
    float _shiftDuration = 0.0f;  // seconds, out and back
    engine::Ease _shiftEase = engine::Ease::OutQuad;
    bool _useFloatingText = false;
    engine::Ref<FloatingTextSpawner> _floatingTextSpawner;
    std::string _addingPrefix = "+";
    std::string _removingPrefix = "-";
    engine::Color _addingColor = engine::Color::White();
    engine::Color _removingColor = engine::Color::White();
    engine::Tween _updateTween;
    engine::Tween _scaleTween;
    engine::Tween _shiftTween;
    int _value = 0;
};

}  // namespace DaradEzivoduvora::UI
