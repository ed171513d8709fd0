// AppCore::IJsonConverter: turns values into JSON text and back. The typed front is a
// template; each client implements the type-erased core over the reflection description of
// the type (engine::DescOf<T>), so any reflected record, enumeration, list, optional or plain
// value can be stored.
#pragma once

#include <optional>
#include <string>

#include "engine/core/field_desc.h"

namespace AppCore {

class IJsonConverter {
public:
    virtual ~IJsonConverter() = default;

    template <class T>
    std::string Serialize(const T& obj) const {
        return SerializeValue(engine::DescOf<T>(), &obj);
    }

    // A new T read from the text, or none when the text stands for no object. Malformed text
    // or a value that is not a T throws (the client's error type) to the caller.
    template <class T>
    std::optional<T> Deserialize(const std::string& json) const {
        T value{};
        if (!DeserializeValue(engine::DescOf<T>(), &value, json)) return std::nullopt;
        return value;
    }

    // The type-erased core. `value` points to a value of the type `desc` describes.
    virtual std::string SerializeValue(const engine::TypeDesc& desc, const void* value) const = 0;
    // Fills `value` (default-constructed) from the text; false when the text holds no object.
    virtual bool DeserializeValue(const engine::TypeDesc& desc, void* value,
                                  const std::string& json) const = 0;
};

}  // namespace AppCore
