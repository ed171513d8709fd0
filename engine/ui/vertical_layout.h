// engine::ui::VerticalLayout: stacks the active child rectangles from the top down with a
// spacing, inside a padding, aligned left, centre or right. With `controlChildWidth` the
// children take the layout's inner width.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine::ui {

enum class HorizontalAlignment { Left = 0, Center = 1, Right = 2 };

class VerticalLayout final : public Component {
    VELKAR_REFLECTED(VerticalLayout);

public:
    float Spacing() const { return spacing_; }
    // Lays the children out for a layout of this inner size; returns the height they need.
    float Arrange(Vec2 size) const;
    float PreferredHeight() const;

private:
    float spacing_ = 0.0f;
    Vec4 padding_{0.0f};  // left, right, top, bottom
    HorizontalAlignment childAlignment_ = HorizontalAlignment::Center;
    bool controlChildWidth_ = false;
};

}  // namespace engine::ui
