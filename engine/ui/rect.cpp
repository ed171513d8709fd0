/*
 * Resizes a rectangle through its size delta and registers the fields that define its layout, not
 * the computed sizes.
 */
#include "engine/ui/rect.h"

namespace engine::ui {

void Rect::SetSize(Vec2 size) {
    // Solves SizeIn for the delta, using the last recorded parent size: anchors 0 to 1 in a width
    // of 200 and a size of 150 give -50.
    sizeDelta_ = size - (anchorMax_ - anchorMin_) * parentSize_;
    size_ = size;
}

}  // namespace engine::ui

VELKAR_REFLECT(engine::ui::Rect) {
    type.Field<&Rect::anchorMin_>()
        .Field<&Rect::anchorMax_>()
        .Field<&Rect::pivot_>()
        .Field<&Rect::anchoredPosition_>()
        .Field<&Rect::sizeDelta_>();
}
