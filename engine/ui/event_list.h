// Scene-configured event lists: content wires a control to operations of components by name
// (`LevelManager.Restart`, `StartScreen.Hide`, ...), bound through the reflection registry.
//
//   "onClick": [{"target": 12, "component": "LevelManager", "operation": "Restart"}]
//
// "component" is optional (the first component of the target object that has the operation
// is called). "argument" with "argumentType" ("bool", "int", "float", "string") passes a fixed
// value; without it the control's own value (a toggle's new state) is passed on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine::ui {

struct EventBinding {
    VELKAR_REFLECTED(EventBinding);

public:
    Ref<Object> target;
    std::string component;
    std::string operation;
    std::string argumentType;
    std::string argument;

    // Calls the operation; a target that is gone is skipped, a missing operation is logged.
    void Invoke(const OperationArgument& dynamicArgument) const;
};

using EventList = std::vector<EventBinding>;

void Invoke(const EventList& list, const OperationArgument& dynamicArgument = {});

}  // namespace engine::ui
