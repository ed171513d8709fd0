// DaradEzivoduvora::UI::StartScreen: the level's start hint. Hide slides the tutorial hint
// to the left, then switches it off and puts it back where it was for the next Show.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"

namespace DaradEzivoduvora::UI {

class StartScreen : public engine::Component {
    VELKAR_REFLECTED(StartScreen);

public:
    void Show();
    void Hide();

private:
    engine::Ref<engine::ui::Rect> _tutorial;
    engine::Ref<engine::ui::Button> _tutBtn;
    float _offset = 200.0f;  // anchored-position units to the left
    float _duration = 1.0f;  // seconds
};

}  // namespace DaradEzivoduvora::UI
