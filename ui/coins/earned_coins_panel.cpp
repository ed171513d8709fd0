/*
 * Writes a number into a label, at once or by counting to it. The panel stores no total of its
 * own: AnimateTo parses its starting number from the label, so the text left by SetValue or by an
 * interrupted count decides where the next count begins.
 */
#include "ui/coins/earned_coins_panel.h"

#include <string>

#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "ui/coins/label_number.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::EarnedCoinsPanel) {
    type.Field<&EarnedCoinsPanel::_txtValue>()
        .Field<&EarnedCoinsPanel::_updateDuration>()
        .Field<&EarnedCoinsPanel::_updateEase>()
        .Operation("AnimateTo", &EarnedCoinsPanel::AnimateTo);
}

namespace DaradEzivoduvora::UI {

EarnedCoinsPanel& EarnedCoinsPanel::SetValue(int value) {
    if (HasReference(_txtValue.Get(), *this, "_txtValue")) _txtValue->SetText(std::to_string(value));
    return *this;
}

void EarnedCoinsPanel::AnimateTo(int value) {
    engine::ui::TextLabel* label = _txtValue.Get();
    if (!HasReference(label, *this, "_txtValue")) return;
    const int from = ParseLabelNumber(label->Text());
    // The old count is stopped so that two of them do not write the label in turn.
    if (_updateTween.IsSet()) _updateTween.Kill(false);
    engine::Ref<engine::ui::TextLabel> labelRef = _txtValue;
    _updateTween = engine::tween::Number(static_cast<float>(from), static_cast<float>(value), _updateDuration,
                                         [labelRef](float current) {
                                             if (labelRef) labelRef->SetText(CountedNumberText(current));
                                         })
                       .SetEase(_updateEase)
                       .BindTo(*this);
}

void EarnedCoinsPanel::EXAMPLE() {
    SetValue(0).AnimateTo(100);
    // The 34 replaces the text, then AnimateTo stops the count begun above and runs from 34 down
    // to 0.
    SetValue(34).AnimateTo(0);
}

}  // namespace DaradEzivoduvora::UI
