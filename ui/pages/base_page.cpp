/*
 * Fades a whole page in and out through the alpha of its canvas group. Show and Hide both go
 * through Fade, which blocks interaction when the tween starts; each adds a completion that allows
 * it again, and Hide then deactivates the page's object. The running fade is kept in _fadeTween,
 * through which OnDeactivated can stop it.
 */
#include "ui/pages/base_page.h"

#include "engine/core/object.h"
#include "engine/tween/ui_tweens.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::BasePage) {
    type.Field<&BasePage::_fadeDuration>()
        .Operation("Show", &BasePage::Show)
        .Operation("Hide", &BasePage::Hide);
}

namespace DaradEzivoduvora::UI {

void BasePage::OnCreate() {
    _canvasGroup = engine::Ref<engine::ui::CanvasGroup>(GetObject().GetComponent<engine::ui::CanvasGroup>());
}

// Callers must add their own OnComplete, or the group stays without interaction once the fade has
// ended.
engine::Tween BasePage::Fade(engine::ui::CanvasGroup& group, float to) {
    engine::Ref<engine::ui::CanvasGroup> groupRef(&group);
    return engine::tween::Fade(group, to, _fadeDuration).OnStart([groupRef] {
        if (groupRef) groupRef->SetInteractable(false);
    });
}

void BasePage::Show() {
    // The page is switched on even when the canvas group is missing; it then appears without a
    // fade.
    GetObject().SetActive(true);
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    if (!HasReference(group, *this, "_canvasGroup")) return;
    group->SetAlpha(0.0f);
    engine::Ref<engine::ui::CanvasGroup> groupRef = _canvasGroup;
    _fadeTween = Fade(*group, 1.0f).OnComplete([groupRef] {
        if (groupRef) groupRef->SetInteractable(true);
    });
}

void BasePage::Hide() {
    engine::ui::CanvasGroup* group = _canvasGroup.Get();
    if (!HasReference(group, *this, "_canvasGroup")) return;
    engine::Ref<engine::ui::CanvasGroup> groupRef = _canvasGroup;
    engine::Ref<engine::Object> page(&GetObject());
    _fadeTween = Fade(*group, 0.0f).OnComplete([groupRef, page] {
        if (groupRef) groupRef->SetInteractable(true);
        if (page) page->SetActive(false);
    });
}

void BasePage::OnDeactivated() {
    // A fade stopped by deactivation must not finish later (its completion would switch the
    // page off again or make it clickable while hidden).
    if (_fadeTween.IsSet()) _fadeTween.Kill(false);
}

}  // namespace DaradEzivoduvora::UI
