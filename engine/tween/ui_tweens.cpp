/*
 * Starts tweens on UI elements by pairing a getter and a setter of the element, fixed at compile
 * time as template arguments, with an end value and a duration. Each function passes the element
 * to Plain twice: as the object to bind to and inside the sink that reads and writes it.
 */
#include "engine/tween/ui_tweens.h"

#include "engine/tween/internal/plain_tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"

namespace engine::tween {

// Each tween is bound to its element, which is what it writes into.
Tween AnchorPos(ui::Rect& rect, Vec2 anchoredPosition, float duration) {
    return Plain(rect, MemberSink<&ui::Rect::AnchoredPosition, &ui::Rect::SetAnchoredPosition>(rect),
                 anchoredPosition, duration);
}

Tween AnchorPosX(ui::Rect& rect, float x, float duration) {
    // Axis 0 is X: the sink gets the accessors of the whole Vec2 plus the index of the component
    // to drive.
    return Plain(rect, AxisSink<&ui::Rect::AnchoredPosition, &ui::Rect::SetAnchoredPosition, 0>(rect), x,
                 duration);
}

Tween AnchorPosY(ui::Rect& rect, float y, float duration) {
    return Plain(rect, AxisSink<&ui::Rect::AnchoredPosition, &ui::Rect::SetAnchoredPosition, 1>(rect), y,
                 duration);
}

Tween ColorTo(ui::Graphic& graphic, const Color& color, float duration) {
    return Plain(graphic, MemberSink<&ui::Graphic::GetColor, &ui::Graphic::SetColor>(graphic), color,
                 duration);
}

Tween Fade(ui::Graphic& graphic, float alpha, float duration) {
    return Plain(graphic, MemberSink<&ui::Graphic::Alpha, &ui::Graphic::SetAlpha>(graphic), alpha, duration);
}

Tween Fade(ui::CanvasGroup& group, float alpha, float duration) {
    // SetAlpha clamps to 0..1, so an end outside that range flattens the curve: from 0 towards 2,
    // the group is already opaque at an eased share of 0.5.
    return Plain(group, MemberSink<&ui::CanvasGroup::Alpha, &ui::CanvasGroup::SetAlpha>(group), alpha,
                 duration);
}

Tween FillAmount(ui::Image& image, float amount, float duration) {
    return Plain(image, MemberSink<&ui::Image::FillAmount, &ui::Image::SetFillAmount>(image), amount,
                 duration);
}

}  // namespace engine::tween
