// DaradEzivoduvora::UI::BasePage: a whole page of the screen (the win and lose pages) that
// fades in and out as one, and takes no clicks while it fades.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace DaradEzivoduvora::UI {

class BasePage : public engine::Component {
    VELKAR_REFLECTED(BasePage);

public:
    // Activates the page and fades it in from transparent.
    virtual void Show();
    // Fades the page out, then deactivates it (leaving it interactable for the next Show).
    virtual void Hide();

    void OnCreate() override;
    void OnDeactivated() override;

    const engine::Tween& FadeTween() const { return _fadeTween; }
    float FadeDuration() const { return _fadeDuration; }

private:
    engine::Tween Fade(engine::ui::CanvasGroup& group, float to);

    float _fadeDuration = 0.75f;  // seconds, for each way
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    engine::Tween _fadeTween;
};

}  // namespace DaradEzivoduvora::UI
