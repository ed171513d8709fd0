// engine::ui::PressTint: shows that a control is held down: while the pointer that pressed it
// is down, its object's graphics are darkened by `pressedColor` and the object shrinks to
// `pressedScale`; both come back on release (before the click is told), or when the object is
// switched off mid-press.
#pragma once

#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/pointer_handlers.h"

namespace engine::ui {

class PressTint final : public Component, public PointerDownHandler, public PointerUpHandler {
    VELKAR_REFLECTED(PressTint);

public:
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};  // multiplies each graphic's colour
    float pressedScale = 0.95f;

    bool Pressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnDeactivated() override;

private:
    void Release();

    bool pressed_ = false;
    std::vector<Color> restColors_;  // of the object's graphics, in their order
    Vec3 restScale_{1.0f};
};

}  // namespace engine::ui
