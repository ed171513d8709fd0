// One-liners for UI elements, each bound to the element so it dies silently with it: the
// anchored position of a rect, the colour or alpha of an image or text, a canvas group's
// alpha and an image's fill amount. Same defaults as every tween (game time, out quad).
#pragma once

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace engine::ui {
class CanvasGroup;
class Graphic;
class Image;
class Rect;
}  // namespace engine::ui

namespace engine::tween {

Tween AnchorPos(ui::Rect& rect, Vec2 anchoredPosition, float duration);
Tween AnchorPosX(ui::Rect& rect, float x, float duration);
Tween AnchorPosY(ui::Rect& rect, float y, float duration);
Tween ColorTo(ui::Graphic& graphic, const Color& color, float duration);
Tween Fade(ui::Graphic& graphic, float alpha, float duration);
Tween Fade(ui::CanvasGroup& group, float alpha, float duration);
Tween FillAmount(ui::Image& image, float amount, float duration);

}  // namespace engine::tween
