/*
 * Runs the calls that a scene wires to a control. The free Invoke walks the list and hands each
 * binding the control's own value. The binding replaces that value with its fixed argument if it
 * names an argument type, then looks through the target's components for the operation and calls
 * it on the first match.
 */
#include "engine/ui/event_list.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace engine::ui {

namespace {
OperationArgument FixedArgument(const std::string& type, const std::string& text) {
    try {
        if (type == "bool") return text == "true" || text == "1";
        if (type == "int") return std::stoi(text);
        if (type == "float") return std::stof(text);
        if (type == "string") return text;
    } catch (const std::exception&) {
        log::Warning("event argument '{}' is not a {}; passing none", text, type);
    }
    // Reached after a failed conversion, and also, without a warning, for a type name other than
    // the four above.
    return std::monostate{};
}
}  // namespace

void EventBinding::Invoke(const OperationArgument& dynamicArgument) const {
    Object* object = target.Get();
    if (!object) return;
    OperationArgument passed = argumentType.empty() ? dynamicArgument : FixedArgument(argumentType, argument);
    const TypeInfo* wanted = component.empty() ? nullptr : reflection::FindByName(component);
    for (int i = 0; i < object->ComponentCount(); ++i) {
        Component& candidate = object->ComponentAt(i);
        if (!candidate.IsAlive() || !candidate.Type()) continue;
        if (wanted && !candidate.Type()->IsA(*wanted)) continue;
        // A component without the operation does not end the search: a later one may have it.
        if (const OperationInfo* found = candidate.Type()->FindOperation(operation)) {
            found->invoke(candidate, passed);
            return;
        }
    }
    log::Warning("'{}' has no operation '{}{}{}'", object->Path(), component, component.empty() ? "" : ".",
                 operation);
}

void Invoke(const EventList& list, const OperationArgument& dynamicArgument) {
    // A call may change the list (a handler rewires a control): walk a copy.
    EventList snapshot = list;
    // A binding that a handler removes from the list still runs in this round, and one it adds
    // waits for the next.
    for (const EventBinding& binding : snapshot)
        binding.Invoke(dynamicArgument);
}

}  // namespace engine::ui

VELKAR_REFLECT(engine::ui::EventBinding) {
    type.Field<&EventBinding::target>()
        .Field<&EventBinding::component>()
        .Field<&EventBinding::operation>()
        .Field<&EventBinding::argumentType>()
        .Field<&EventBinding::argument>();
}
