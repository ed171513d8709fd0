/*
 * Keeps a coin total and animates a label towards it. Add and Remove change the total first and
 * then call AnimatedUpdate, which counts the label from the number it shows and, when the count
 * starts, launches the optional text pulse and bar shift. SetValue skips the animation and writes
 * the label directly. The label's text is thus also the state from which the next count starts,
 * while GetValue reports the total even in mid-count.
 */
#include "ui/coins/coins_counter.h"

#include "engine/core/object.h"
#include "engine/core/saturating.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "ui/animations/anchor_move_animation.h"
#include "ui/coins/label_number.h"
#include "ui/floating_text/floating_text_spawner.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::CoinsCounter) {
    type.Field<&CoinsCounter::_sizeFilter>()
        .Field<&CoinsCounter::_txtValue>()
        .Field<&CoinsCounter::_showHideAnimation>()
        .Field<&CoinsCounter::_updateDuration>()
        .Field<&CoinsCounter::_updateEase>()
        .Field<&CoinsCounter::_useTextScale>()
        .Field<&CoinsCounter::_animatedTextScale>()
        .Field<&CoinsCounter::_defaultTextScale>()
        .Field<&CoinsCounter::_scaleDuration>()
        .Field<&CoinsCounter::_scaleEase>()
        .Field<&CoinsCounter::_useBarShift>()
        .Field<&CoinsCounter::_pivot>()
        .Field<&CoinsCounter::_anchorShift>()
        .Field<&CoinsCounter::_shiftDuration>()
        .Field<&CoinsCounter::_shiftEase>()
        .Field<&CoinsCounter::_useFloatingText>()
        .Field<&CoinsCounter::_floatingTextSpawner>()
        .Field<&CoinsCounter::_addingPrefix>()
        .Field<&CoinsCounter::_removingPrefix>()
        .Field<&CoinsCounter::_addingColor>()
        .Field<&CoinsCounter::_removingColor>()
        .Operation("Show", &CoinsCounter::Show)
        .Operation("Hide", &CoinsCounter::Hide)
        .Operation("SetValue", &CoinsCounter::SetValue)
        .Operation("Add", &CoinsCounter::Add)
        .Operation("Remove", &CoinsCounter::Remove);
}

namespace DaradEzivoduvora::UI {

void CoinsCounter::Show() {
    if (!HasReference(_showHideAnimation.Get(), *this, "_showHideAnimation")) return;
    _showHideAnimation->Play(AnimationDirection::EndToStart);
}

void CoinsCounter::Hide() {
    if (!HasReference(_showHideAnimation.Get(), *this, "_showHideAnimation")) return;
    _showHideAnimation->Play(AnimationDirection::StartToEnd);
}

void CoinsCounter::ShowNumber(int number) {
    if (!HasReference(_txtValue.Get(), *this, "_txtValue")) return;
    _txtValue->SetText(std::to_string(number));
}

void CoinsCounter::SetValue(int value) {
    _value = value;
    ShowNumber(value);
    UpdateSizeFilter();
}

void CoinsCounter::UpdateSizeFilter() {
    // The fitter recomputes the width and then the height of the counter's rect.
    if (engine::ui::SizeFitter* fitter = _sizeFilter.Get()) fitter->Fit();
}

// The total moves before the label does: with 10 stored and shown, Add(5) makes GetValue return 15
// at once while the label counts up from 10. Zero and negative amounts leave everything unchanged,
// floating text included.
void CoinsCounter::Add(int value) {
    if (value <= 0) return;
    // A sum past the int range stays at the limit instead of overflowing; the floating text below
    // still shows the amount asked for.
    _value = engine::SaturatingAdd(_value, value);
    AnimatedUpdate();
    if (_useFloatingText && HasReference(_floatingTextSpawner.Get(), *this, "_floatingTextSpawner")) {
        _floatingTextSpawner->Spawn(_addingPrefix + std::to_string(value), _addingColor);
    }
}

void CoinsCounter::Remove(int value) {
    if (value <= 0) return;
    _value = engine::SaturatingSubtract(_value, value);
    AnimatedUpdate();
    if (_useFloatingText && HasReference(_floatingTextSpawner.Get(), *this, "_floatingTextSpawner")) {
        _floatingTextSpawner->Spawn(_removingPrefix + std::to_string(value), _removingColor);
    }
}

// Restarts the count from the text, so interrupted counts join up: if a count from 10 to 15 shows
// 12 when Add(5) arrives, the total is 20 and the new count runs from 12 to 20. Without a label it
// returns early, and neither pulse nor shift plays.
void CoinsCounter::AnimatedUpdate() {
    engine::ui::TextLabel* label = _txtValue.Get();
    if (!HasReference(label, *this, "_txtValue")) return;
    // A count started during another starts from the number on display, not the old target.
    const int from = ParseLabelNumber(label->Text());
    // Two live counts would write different numbers into the same label, so the old one has to end
    // before the new one starts.
    if (_updateTween.IsSet()) _updateTween.Kill(false);
    // The callbacks run later, so they hold a Ref and test it each time instead of assuming that
    // the counter still exists.
    engine::Ref<CoinsCounter> self(this);
    _updateTween =
        engine::tween::Number(static_cast<float>(from), static_cast<float>(_value), _updateDuration,
                              [self](float current) {
                                  if (!self) return;
                                  if (engine::ui::TextLabel* text = self->_txtValue.Get()) {
                                      text->SetText(CountedNumberText(current));
                                  }
                                  // The number can gain or lose a digit at a step, as from 99 to
                                  // 100, so the size is fitted at each one.
                                  self->UpdateSizeFilter();
                              })
            .SetEase(_updateEase)
            .BindTo(*this)
            .OnStart([self] {
                if (!self) return;
                if (self->_useTextScale) self->TextScaleAnimation();
                if (self->_useBarShift) self->BarShiftAnimation();
            });
}

void CoinsCounter::TextScaleAnimation() {
    if (!HasReference(_txtValue.Get(), *this, "_txtValue")) return;
    engine::Object& text = _txtValue->GetObject();
    engine::Ref<CoinsCounter> self(this);
    engine::Ref<engine::Object> textRef(&text);
    // The return to the default scale is started from OnComplete, so the two halves follow each
    // other: with the default 0.3 s the pulse takes 0.6 s.
    _scaleTween = engine::tween::LocalScale(text, _animatedTextScale, _scaleDuration)
                      .SetEase(_scaleEase)
                      .OnComplete([self, textRef] {
                          if (!self || !textRef) return;
                          self->_scaleTween = engine::tween::LocalScale(*textRef, self->_defaultTextScale,
                                                                        self->_scaleDuration)
                                                  .SetEase(self->_scaleEase);
                      });
}

void CoinsCounter::BarShiftAnimation() {
    engine::ui::Rect* pivot = _pivot.Get();
    if (!HasReference(pivot, *this, "_pivot")) return;
    // The shift time covers both ways: 0.4 s gives 0.2 s out to _anchorShift and 0.2 s back to
    // zero.
    const float half = _shiftDuration * 0.5f;
    engine::Ref<CoinsCounter> self(this);
    engine::Ref<engine::ui::Rect> pivotRef = _pivot;
    // Only called while the pivot is there.
    auto moveTo = [pivotRef, half](engine::Vec2 to, engine::Ease ease) {
        return engine::tween::AnchorPos(*pivotRef, to, half).SetEase(ease);
    };
    _shiftTween = moveTo(_anchorShift, _shiftEase).OnComplete([self, pivotRef, moveTo] {
        if (!self || !pivotRef) return;
        self->_shiftTween = moveTo(engine::Vec2{0.0f, 0.0f}, self->_shiftEase);
    });
}

}  // namespace DaradEzivoduvora::UI
