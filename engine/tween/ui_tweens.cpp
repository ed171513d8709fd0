#include "engine/tween/ui_tweens.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"

namespace engine::tween {

// The tween is bound to the element, so the element is alive whenever these run.
Tween AnchorPos(ui::Rect& rect, Vec2 anchoredPosition, float duration) {
    ui::Rect* target = &rect;
    return To<Vec2>([target] { return target->AnchoredPosition(); },
                    [target](Vec2 p) { target->SetAnchoredPosition(p); }, anchoredPosition, duration)
        .BindTo(rect);
}

Tween AnchorPosX(ui::Rect& rect, float x, float duration) {
    ui::Rect* target = &rect;
    return To<float>([target] { return target->AnchoredPosition().x; },
                     [target](float v) {
                         target->SetAnchoredPosition({v, target->AnchoredPosition().y});
                     },
                     x, duration)
        .BindTo(rect);
}

Tween AnchorPosY(ui::Rect& rect, float y, float duration) {
    ui::Rect* target = &rect;
    return To<float>([target] { return target->AnchoredPosition().y; },
                     [target](float v) {
                         target->SetAnchoredPosition({target->AnchoredPosition().x, v});
                     },
                     y, duration)
        .BindTo(rect);
}

Tween ColorTo(ui::Graphic& graphic, const Color& color, float duration) {
    ui::Graphic* target = &graphic;
    return To<Color>([target] { return target->GetColor(); }, [target](Color c) { target->SetColor(c); },
                     color, duration)
        .BindTo(graphic);
}

Tween Fade(ui::Graphic& graphic, float alpha, float duration) {
    ui::Graphic* target = &graphic;
    return To<float>([target] { return target->Alpha(); }, [target](float a) { target->SetAlpha(a); }, alpha,
                     duration)
        .BindTo(graphic);
}

Tween Fade(ui::CanvasGroup& group, float alpha, float duration) {
    ui::CanvasGroup* target = &group;
    return To<float>([target] { return target->Alpha(); }, [target](float a) { target->SetAlpha(a); }, alpha,
                     duration)
        .BindTo(group);
}

Tween FillAmount(ui::Image& image, float amount, float duration) {
    ui::Image* target = &image;
    return To<float>([target] { return target->FillAmount(); },
                     [target](float f) { target->SetFillAmount(f); }, amount, duration)
        .BindTo(image);
}

}  // namespace engine::tween
