// A scene set-up fault in the UI kit: a reference the scene should have wired is absent. It
// is logged with the component, its object's path and the field, and the operation stops
// at that step; the game goes on.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace DaradEzivoduvora::UI {

// True when `target` is there; otherwise logs the missing field and returns false.
template <class T>
bool HasReference(const T* target, const engine::Component& owner, std::string_view field) {
    if (target) return true;
    const engine::TypeInfo* type = owner.Type();
    engine::log::Error("{} on '{}': missing reference {}", type ? type->shortName : std::string("component"),
                       owner.GetObject().Path(), field);
    return false;
}

}  // namespace DaradEzivoduvora::UI
