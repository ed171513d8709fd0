/*
 * Combines a control's own flag, its active state and its canvas groups into one answer, worked
 * out anew on each call.
 */
#include "engine/ui/selectable.h"

#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::EffectiveInteractable(GetObject());
}

}  // namespace engine::ui

VELKAR_REFLECT(engine::ui::Selectable) {
    type.Field<&Selectable::interactable_>();
}
