// DaradEzivoduvora::UI::FloatingText: one pooled text object that floats and fades (the +1
// rising from a coin label).
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/rect.h"
#include "engine/ui/text_label.h"

namespace DaradEzivoduvora::UI {

class FloatingText : public engine::Component {
    VELKAR_REFLECTED(FloatingText);

public:
    // Writes the text and the colour (its own alpha: this undoes the last use's fade) and
    // takes the label's rect.
    void Initialize(const std::string& text, const engine::Color& color);

    engine::ui::TextLabel* Text() const { return _text.Get(); }
    engine::ui::Rect* Rect() const { return _rect.Get(); }

private:
    engine::Ref<engine::ui::TextLabel> _text;
    engine::Ref<engine::ui::Rect> _rect;
};

}  // namespace DaradEzivoduvora::UI
