// engine::ui::Graphic: the base of everything the UI draws (images and text). A graphic with
// `raycastTarget` catches the pointer over its rectangle.
#pragma once

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine::ui {

class Graphic : public Component {
    VELKAR_REFLECTED(Graphic);

public:
    const Color& GetColor() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool catches) { raycastTarget_ = catches; }

protected:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
