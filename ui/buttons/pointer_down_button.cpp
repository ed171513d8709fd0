/*
 * Forwards each pointer press to the reflected PointerDown list, unless that list is empty; the
 * event data is not passed on.
 */
#include "ui/buttons/pointer_down_button.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::PointerDownButton) {
    type.Field<&PointerDownButton::PointerDown>();
}

namespace DaradEzivoduvora::UI {

void PointerDownButton::OnPointerDown(const engine::ui::PointerEventData&) {
    if (!PointerDown.empty()) engine::ui::Invoke(PointerDown);
}

}  // namespace DaradEzivoduvora::UI
