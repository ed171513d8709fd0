/*
 * Answers whether controls on an object may be used, by walking from it up through its parents and
 * combining the enabled groups met on the way.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/object.h"

namespace engine::ui {

namespace {
// Calls `visit` for each enabled group from the object upwards until one ignores its parents.
template <class F>
void ForEachGroup(const Object& object, F&& visit) {
    for (const Object* at = &object; at; at = at->Parent()) {
        bool stop = false;
        for (CanvasGroup* group : at->GetComponents<CanvasGroup>()) {
            // A disabled group neither counts nor ends the walk, even when it ignores its parents.
            if (!group->Enabled()) continue;
            visit(*group);
            // The walk stops only after the other groups on this object are visited too, so their
            // order does not change the result.
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroup::EffectiveInteractable(const Object& object) {
    bool interactable = true;
    ForEachGroup(object,
                 [&](const CanvasGroup& group) { interactable = interactable && group.interactable_; });
    return interactable;
}

}  // namespace engine::ui

VELKAR_REFLECT(engine::ui::CanvasGroup) {
    type.Field<&CanvasGroup::alpha_>()
        .Field<&CanvasGroup::interactable_>()
        .Field<&CanvasGroup::blocksRaycasts_>()
        .Field<&CanvasGroup::ignoreParentGroups_>();
}
