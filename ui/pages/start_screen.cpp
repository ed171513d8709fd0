/*
 * Shows and hides the tutorial hint. Hide slides it left while its button is disabled, and the
 * completion switches it off, restores its x and enables the button again.
 */
#include "ui/pages/start_screen.h"

#include "engine/core/object.h"
#include "engine/tween/ui_tweens.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::StartScreen) {
    type.Field<&StartScreen::_tutorial>()
        .Field<&StartScreen::_tutBtn>()
        .Field<&StartScreen::_offset>()
        .Field<&StartScreen::_duration>()
        .Operation("Show", &StartScreen::Show)
        .Operation("Hide", &StartScreen::Hide);
}

namespace DaradEzivoduvora::UI {

void StartScreen::Show() {
    if (!HasReference(_tutorial.Get(), *this, "_tutorial")) return;
    _tutorial->GetObject().SetActive(true);
}

void StartScreen::Hide() {
    engine::ui::Rect* hint = _tutorial.Get();
    if (!HasReference(hint, *this, "_tutorial")) return;
    // Read before the slide, this is the x to return to: from 50 with the default offset of 200,
    // the hint slides to -150 and is put back at 50.
    const float restX = hint->AnchoredPosition().x;
    if (!HasReference(_tutBtn.Get(), *this, "_tutBtn")) return;
    _tutBtn->SetInteractable(false);

    engine::Ref<engine::ui::Rect> rect = _tutorial;
    engine::Ref<engine::ui::Button> button = _tutBtn;
    // One flash at its default parameters is a plain linear slide.
    engine::tween::AnchorPosX(*hint, restX - _offset, _duration)
        .SetEase(engine::Ease::Flash)
        .OnComplete([rect, button, restX] {
            if (rect) {
                rect->GetObject().SetActive(false);
                // The hint is already off here, so the jump back is not seen.
                rect->SetAnchoredPosition({restX, rect->AnchoredPosition().y});
            }
            if (button) button->SetInteractable(true);
        });
}

}  // namespace DaradEzivoduvora::UI
