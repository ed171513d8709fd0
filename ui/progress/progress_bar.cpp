/*
 * Drives a level bar: its fill, level labels, finish emblem and slide in and out. Each new fill
 * stops the one before it, and the latest fill and punch tweens are kept so that FinishTweens can
 * bring them to their end whenever the bar is activated or deactivated. The stored value is the
 * target of the fill, not the amount on display.
 */
#include "ui/progress/progress_bar.h"

#include <algorithm>
#include <string>

#include "appcore/utilities/tween_extensions.h"
#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "ui/animations/anchor_move_animation.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::ProgressBar) {
    type.Field<&ProgressBar::_fillImage>()
        .Field<&ProgressBar::_finishEmblem>()
        .Field<&ProgressBar::_showHideAnimation>()
        .Field<&ProgressBar::_txtLevelInRect>()
        .Field<&ProgressBar::_txtLevelAbove>()
        .Field<&ProgressBar::_updateOnEnable>()
        .Field<&ProgressBar::_punch>()
        .Field<&ProgressBar::_duration>()
        .Field<&ProgressBar::_vibrato>()
        .Field<&ProgressBar::_ease>()
        .Field<&ProgressBar::_value>()
        .Operation("Show", &ProgressBar::Show)
        .Operation("Hide", &ProgressBar::Hide);
}

namespace DaradEzivoduvora::UI {

void ProgressBar::OnCreate() {
    if (HasReference(_fillImage.Get(), *this, "_fillImage")) _fillImage->SetFillAmount(_value);
}

void ProgressBar::SetValue(float value) {
    SetValue(value, 0.0f, std::nullopt);
}

engine::Tween ProgressBar::SetValue(float value, float duration, std::optional<engine::Ease> ease) {
    // Stopped without finishing, the old fill leaves the image where it is, and the new one starts
    // from there.
    AppCore::TweenExtensions::KillIfActiveOrPlaying(_setValueTween, false);
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // Value() gives the clamped target at once: SetValue(1.4, 0.5) stores 1 while the fill still
    // runs for half a second. A missing image does not prevent this, but the caller then gets an
    // empty tween.
    _value = clamped;
    engine::ui::Image* fill = _fillImage.Get();
    if (!HasReference(fill, *this, "_fillImage")) return {};
    engine::Tween tween = engine::tween::FillAmount(*fill, clamped, duration);
    if (ease) tween.SetEase(*ease);
    _setValueTween = tween;
    return tween;
}

void ProgressBar::SetLevelNumber(int levelNumber) {
    const std::string text = std::to_string(levelNumber);
    // The labels are checked one by one, so a missing one does not keep the other from its number.
    if (HasReference(_txtLevelInRect.Get(), *this, "_txtLevelInRect")) _txtLevelInRect->SetText(text);
    if (HasReference(_txtLevelAbove.Get(), *this, "_txtLevelAbove")) _txtLevelAbove->SetText(text);
}

void ProgressBar::SetActualLevelNumber() {
    SetLevelNumber(1);
}

void ProgressBar::Show() {
    if (!HasReference(_showHideAnimation.Get(), *this, "_showHideAnimation")) return;
    _showHideAnimation->Play(AnimationDirection::EndToStart);
}

void ProgressBar::Hide() {
    if (!HasReference(_showHideAnimation.Get(), *this, "_showHideAnimation")) return;
    _showHideAnimation->Play(AnimationDirection::StartToEnd);
}

engine::Tween ProgressBar::PunchFinishEmblem() {
    engine::ui::Rect* emblem = _finishEmblem.Get();
    if (!HasReference(emblem, *this, "_finishEmblem")) return {};
    _punchTween =
        engine::tween::PunchScale(emblem->GetObject(), _punch, _duration, _vibrato, 1.0f).SetEase(_ease);
    return _punchTween;
}

// Ending both at their final state keeps a bar switched off in mid-animation from coming back half
// filled or with its emblem out of scale.
void ProgressBar::FinishTweens() {
    // Killing an empty or ended handle does nothing.
    _setValueTween.Kill(true);
    if (_punchTween.IsSet()) _punchTween.Kill(true);
}

void ProgressBar::OnActivated() {
    FinishTweens();
    if (_updateOnEnable) SetActualLevelNumber();
}

void ProgressBar::OnDeactivated() {
    FinishTweens();
}

}  // namespace DaradEzivoduvora::UI
