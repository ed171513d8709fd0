/*
 * Writes the preferred size of a label or vertical layout into the rectangle's size delta, on the
 * axes set to PreferredSize. The delta is the whole size only where the anchors coincide;
 * otherwise the anchors' span of the parent is added to it.
 */
#include "engine/ui/size_fitter.h"

#include "engine/core/object.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_label.h"
#include "engine/ui/vertical_layout.h"

namespace engine::ui {

void SizeFitter::Fit() const {
    Rect* rect = GetObject().GetComponent<Rect>();
    if (!rect) return;
    // Starting from the current delta leaves the size unchanged when the object has neither label
    // nor layout.
    Vec2 preferred = rect->SizeDelta();
    // A label takes precedence over a layout on the same object.
    if (const TextLabel* label = GetObject().GetComponent<TextLabel>()) {
        preferred = label->PreferredSize() + padding_;
    } else if (const VerticalLayout* layout = GetObject().GetComponent<VerticalLayout>()) {
        // A layout supplies only a height, so the width keeps its current delta even when set to
        // PreferredSize.
        preferred.y = layout->PreferredHeight() + padding_.y;
    }
    Vec2 size = rect->SizeDelta();
    if (horizontalFit_ == FitMode::PreferredSize) size.x = preferred.x;
    if (verticalFit_ == FitMode::PreferredSize) size.y = preferred.y;
    rect->SetSizeDelta(size);
}

}  // namespace engine::ui

VELKAR_ENUM(engine::ui::FitMode, {{"Unconstrained", engine::ui::FitMode::Unconstrained},
                                  {"PreferredSize", engine::ui::FitMode::PreferredSize}});

VELKAR_REFLECT(engine::ui::SizeFitter) {
    type.Field<&SizeFitter::horizontalFit_>()
        .Field<&SizeFitter::verticalFit_>()
        .Field<&SizeFitter::padding_>();
}
