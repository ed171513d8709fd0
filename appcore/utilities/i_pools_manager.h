// AppCore::IPoolsManager: pools found by the type string their templates declare
// (ITypedElement).
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace AppCore {

class IPoolsManager {
public:
    virtual ~IPoolsManager() = default;

    // The registered type strings, in registration order.
    virtual std::vector<std::string> AvailableTypes() const = 0;
    // The pool of that type hands out a copy. An unregistered type throws std::out_of_range.
    virtual engine::Object* Get(const std::string& typeAsString) = 0;
    template <class T>
    T* Get(const std::string& typeAsString) {
        engine::Object* item = Get(typeAsString);
        return item ? item->GetComponent<T>() : nullptr;
    }
    // The same, with the type string taken from a value's text form (an enumeration value's
    // member name).
    template <class T, class TType>
    T* Get(TType type) {
        return Get<T>(TypeText(type));
    }
    // The template of the pool of that type; an unregistered type throws std::out_of_range.
    virtual const engine::Object* GetPrefab(const std::string& typeAsString) const = 0;
    virtual bool Remove(engine::Object* object) = 0;
    virtual void RemoveAll() = 0;
    virtual bool Return(engine::Object* object) = 0;
    virtual void ReturnAll() = 0;

    template <class TType>
    static std::string TypeText(const TType& type) {
        if constexpr (std::is_enum_v<TType>) {
            if (engine::reflection::FindEnum(typeid(TType))) return engine::EnumName(type);
            return std::to_string(static_cast<long long>(type));
        } else if constexpr (std::is_convertible_v<const TType&, std::string>) {
            return std::string(type);
        } else {
            return fmt::format("{}", type);
        }
    }
};

}  // namespace AppCore
