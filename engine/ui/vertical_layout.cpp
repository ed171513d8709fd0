/*
 * Stacks a layout's children by rewriting their anchors, pivot and position, and their width when
 * asked; the UI walk calls Arrange before it visits the children. PreferredHeight adds up heights
 * in the same way without moving anything, and spacing goes only between children in both.
 */
#include "engine/ui/vertical_layout.h"

#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace engine::ui {

float VerticalLayout::Arrange(Vec2 size) const {
    const Object& self = GetObject();
    float alignX = childAlignment_ == HorizontalAlignment::Left    ? 0.0f
                   : childAlignment_ == HorizontalAlignment::Right ? 1.0f
                                                                   : 0.5f;
    float left = padding_.x;
    float right = padding_.y;
    float y = padding_.z;
    bool first = true;
    for (int i = 0; i < self.ChildCount(); ++i) {
        Object& child = self.Child(i);
        if (!child.ActiveSelf() || child.IsDestroyed()) continue;
        Rect* rect = child.GetComponent<Rect>();
        if (!rect) continue;
        if (!first) y += spacing_;
        first = false;
        // Anchors and pivot all sit on a top edge, so y is the distance from the layout's top down
        // to the child's own top.
        rect->SetAnchorMin({alignX, 1.0f});
        rect->SetAnchorMax({alignX, 1.0f});
        rect->SetPivot({alignX, 1.0f});
        Vec2 childSize = rect->SizeDelta();
        if (controlChildWidth_) childSize.x = size.x - left - right;
        rect->SetSizeDelta(childSize);
        // When centred, unequal padding shifts the child: left 20 and right 10 give x = 5, the
        // middle of the inner area.
        float x = alignX == 0.0f ? left : alignX == 1.0f ? -right : (left - right) * 0.5f;
        rect->SetAnchoredPosition({x, -y});
        // Top padding 10, spacing 5 and unscaled children 40 and 20 high give positions -10 and
        // -55, and 75 before the bottom padding is added.
        y += childSize.y * child.LocalScale().y;
    }
    return y + padding_.w;
}

float VerticalLayout::PreferredHeight() const {
    float y = padding_.z + padding_.w;
    bool first = true;
    const Object& self = GetObject();
    for (int i = 0; i < self.ChildCount(); ++i) {
        Object& child = self.Child(i);
        Rect* rect = child.ActiveSelf() ? child.GetComponent<Rect>() : nullptr;
        if (!rect) continue;
        if (!first) y += spacing_;
        first = false;
        y += rect->SizeDelta().y * child.LocalScale().y;
    }
    return y;
}

}  // namespace engine::ui

VELKAR_ENUM(engine::ui::HorizontalAlignment, {{"Left", engine::ui::HorizontalAlignment::Left},
                                              {"Center", engine::ui::HorizontalAlignment::Center},
                                              {"Right", engine::ui::HorizontalAlignment::Right}});

VELKAR_REFLECT(engine::ui::VerticalLayout) {
    type.Field<&VerticalLayout::spacing_>()
        .Field<&VerticalLayout::padding_>()
        .Field<&VerticalLayout::childAlignment_>()
        .Field<&VerticalLayout::controlChildWidth_>();
}
