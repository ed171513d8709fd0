#include "engine/ui/rect.h"

namespace engine::ui {

void Rect::SetSize(Vec2 size) {
    sizeDelta_ = size - (anchorMax_ - anchorMin_) * parentSize_;
    size_ = size;
}

}  // namespace engine::ui

VELKAR_REFLECT(engine::ui::Rect) {
    type.Field("anchorMin", &Rect::anchorMin_)
        .Field("anchorMax", &Rect::anchorMax_)
        .Field("pivot", &Rect::pivot_)
        .Field("anchoredPosition", &Rect::anchoredPosition_)
        .Field("sizeDelta", &Rect::sizeDelta_);
}
