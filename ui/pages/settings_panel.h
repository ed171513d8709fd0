// DaradEzivoduvora::UI::SettingsPanel: a drop-down list of settings that unfolds from zero
// height and folds back, one call toggling it. Every activation starts folded.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/vertical_layout.h"

namespace DaradEzivoduvora::UI {

class SettingsPanel : public engine::Component {
    VELKAR_REFLECTED(SettingsPanel);

public:
    // Folds the panel when it was last opened, else unfolds it.
    void OpenClosePanel();

    void OnActivated() override;

    bool IsOpen() const { return _isOpen; }
    const engine::Tween& ScaleTween() const { return _scaleTween; }

private:
    void Show();
    void Hide();
    void SetupPanel();
    void ScaleTo(float y);

    engine::Ref<engine::ui::VerticalLayout> _verticalLayout;
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    float _openDuration = 0.25f;  // seconds, each way
    engine::Ease _ease = engine::Ease::InQuad;
    engine::Tween _scaleTween;
    bool _isOpen = false;  // flips when the call is made, not when the animation ends
};

}  // namespace DaradEzivoduvora::UI
