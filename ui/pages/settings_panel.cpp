/*
 * Folds and unfolds a list by scaling its layout's height between 0 and 1. OpenClosePanel picks
 * Show or Hide from _isOpen; both set the flag and then hand the target height to ScaleTo, which
 * blocks the canvas group while the animation runs.
 */
#include "ui/pages/settings_panel.h"

#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::SettingsPanel) {
    type.Field<&SettingsPanel::_verticalLayout>()
        .Field<&SettingsPanel::_canvasGroup>()
        .Field<&SettingsPanel::_openDuration>()
        .Field<&SettingsPanel::_ease>()
        .Operation("OpenClosePanel", &SettingsPanel::OpenClosePanel);
}

namespace DaradEzivoduvora::UI {

void SettingsPanel::OnActivated() {
    SetupPanel();
}

void SettingsPanel::SetupPanel() {
    if (!HasReference(_verticalLayout.Get(), *this, "_verticalLayout")) return;
    // ScaleTo later drives y alone, so x and z have to be 1 from here on.
    _verticalLayout->GetObject().SetLocalScale({1.0f, 0.0f, 1.0f});
    _isOpen = false;
}

void SettingsPanel::OpenClosePanel() {
    if (_isOpen) {
        Hide();
    } else {
        Show();
    }
}

void SettingsPanel::Show() {
    // The flag flips before the animation, so a second call during the unfolding already chooses
    // Hide.
    _isOpen = true;
    ScaleTo(1.0f);
}

void SettingsPanel::Hide() {
    _isOpen = false;
    ScaleTo(0.0f);
}

void SettingsPanel::ScaleTo(float y) {
    if (!HasReference(_verticalLayout.Get(), *this, "_verticalLayout")) return;
    engine::Ref<engine::ui::CanvasGroup> group = _canvasGroup;
    _scaleTween = engine::tween::LocalScaleY(_verticalLayout->GetObject(), y, _openDuration)
                      .SetEase(_ease)
                      .OnStart([group] {
                          if (group) group->SetInteractable(false);
                      })
                      .OnComplete([group] {
                          if (group) group->SetInteractable(true);
                      });
}

}  // namespace DaradEzivoduvora::UI
