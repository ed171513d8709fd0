// velkar_test::SetField: sets a component's registered field by its content name, as a scene
// would (frameworks keep their fields private). The test fails, and nothing is written, when
// the type has no such field or the field is not a V: pass the field's own type, e.g. 0.5f
// for a float.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/reflection.h"
#include "engine/core/type_name.h"

namespace velkar_test {

template <class V>
void SetField(engine::Component& component, std::string_view name, V value) {
    const engine::TypeInfo* type = component.Type();
    ASSERT_NE(type, nullptr) << "the component's type is not registered";
    const engine::FieldInfo* field = type->FindField(name);
    ASSERT_NE(field, nullptr) << type->name << " has no field \"" << name << "\"";
    V* storage = engine::FieldByName<V>(component, name);
    ASSERT_NE(storage, nullptr) << type->name << "." << name << " is a " << field->desc->typeName()
                                << ", not a " << engine::detail::TypeName<V>();
    *storage = std::move(value);
}

}  // namespace velkar_test
