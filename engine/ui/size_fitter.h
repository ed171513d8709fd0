// engine::ui::SizeFitter: sizes its rectangle to what its content prefers: the text of a
// label on the same object, or the stacked height of a vertical layout.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine::ui {

enum class FitMode { Unconstrained = 0, PreferredSize = 1 };

class SizeFitter final : public Component {
    VELKAR_REFLECTED(SizeFitter);

public:
    // Resizes the rectangle on this object; called by the UI's layout pass.
    void Fit() const;

private:
    FitMode horizontalFit_ = FitMode::Unconstrained;
    FitMode verticalFit_ = FitMode::PreferredSize;
    Vec2 padding_{0.0f};  // added to the preferred size
};

}  // namespace engine::ui
