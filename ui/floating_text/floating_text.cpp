/*
 * Prepares one text object for use: Initialize writes the label and then fetches the rect from the
 * label's own object, so Rect() has nothing to return before the first successful Initialize.
 */
#include "ui/floating_text/floating_text.h"

#include "engine/core/object.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::FloatingText) {
    type.Field<&FloatingText::_text>();
}

namespace DaradEzivoduvora::UI {

void FloatingText::Initialize(const std::string& text, const engine::Color& color) {
    engine::ui::TextLabel* label = _text.Get();
    if (!HasReference(label, *this, "_text")) return;
    label->SetText(text);
    label->SetColor(color);
    _rect = engine::Ref<engine::ui::Rect>(label->GetObject().GetComponent<engine::ui::Rect>());
}

}  // namespace DaradEzivoduvora::UI
