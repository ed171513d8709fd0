// How a reflected field is stored, so content and the JSON serializer can read, write and
// copy it without knowing its C++ type: one TypeDesc per field type, built from templates.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/lifetime.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Object;
class Component;
class Asset;
struct TypeInfo;

// The kind tells a caller which of TypeDesc's function pointers are set and, for plain kinds,
// which C++ type a `void*` field may be cast to. A new kind needs a branch in MakeDesc and a case
// wherever the kinds are switched on.
enum class FieldKind : std::uint8_t {
    Bool,
    Int,
    Float,
    Double,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Enum,
    ObjectRef,
    ComponentRef,
    Asset,
    List,
    Optional,
    Record,
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> members;  // in declaration order

    // Compares names exactly, case included. Where two members share a value, both names give it.
    std::optional<std::int64_t> ValueOf(std::string_view memberName) const {
        for (const auto& [n, v] : members) {
            if (n == memberName) return v;
        }
        return std::nullopt;
    }
    // The first declared member with this value wins: with A = 0, B = 1, C = 1, the value 1 gives
    // "B", though "C" still reads as 1. The pointer leads into `members`, so it lasts only while
    // that list is unchanged.
    const std::string* NameOf(std::int64_t value) const {
        for (const auto& [n, v] : members) {
            if (v == value) return &n;
        }
        return nullptr;
    }
};

// A table of functions working on a `void*`, which must point to a field of exactly the described
// type. Only the entries of its own kind are set and the rest stay null, so look at `kind` before
// calling one.
struct TypeDesc {
    FieldKind kind;
    std::string (*typeName)() = nullptr;

    // Int, Enum: integers of any width. setInt stores only values in [minInt, maxInt], the
    // range of the field's type (of an enumeration's underlying type); readers check first.
    std::int64_t (*getInt)(const void*) = nullptr;
    void (*setInt)(void*, std::int64_t) = nullptr;
    std::int64_t minInt = 0;
    std::int64_t maxInt = 0;
    // A function instead of a value, as std::type_index has no default constructor and most kinds
    // have no such type to give.
    std::type_index (*enumType)() = nullptr;

    // ObjectRef, ComponentRef.
    Lifetimed* (*getRef)(const void*) = nullptr;
    // Sets the reference to this object (ObjectRef) or to its first component of the
    // field's type (ComponentRef); false when it has none.
    bool (*setRefToObject)(void*, Object*) = nullptr;
    // ComponentRef: false when the component is not of the field's type.
    bool (*setRefToComponent)(void*, Component*) = nullptr;
    void (*clearRef)(void*) = nullptr;

    // Asset.
    std::type_index (*assetType)() = nullptr;
    std::shared_ptr<Asset> (*getAsset)(const void*) = nullptr;
    void (*setAsset)(void*, std::shared_ptr<Asset>) = nullptr;

    // List, Optional: the element type. Optional uses size 0 or 1.
    const TypeDesc* (*element)() = nullptr;
    std::size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    // The index must be below `size`. The pointer it gives lasts until the container is next
    // resized.
    void* (*at)(void*, std::size_t) = nullptr;

    // Record: a registered plain data type.
    std::type_index (*recordType)() = nullptr;

    // Plain kinds: copy a value of this type.
    void (*assign)(void*, const void*) = nullptr;
};

// Declared ahead of MakeDesc, which names it for the element types of lists and optionals.
template <class T>
const TypeDesc& DescOf();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
// Takes any allocator. std::vector<bool> does not fit a field: its elements are packed bits
// without an address for `at` to return.
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsSharedAsset : std::false_type {};
// True only where the target derives from Asset, so T must be a complete type here. A shared_ptr
// to anything else is not treated as an asset.
template <class T>
struct IsSharedAsset<std::shared_ptr<T>> : std::bool_constant<std::is_base_of_v<Asset, T>> {
    using Target = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Element = T;
};

// The spelling is the compiler's own, so it suits messages but not content, which has to read the
// same everywhere.
template <class T>
std::string TypeNameOf() {
    return typeid(T).name();
}
template <class T>
void Assign(void* to, const void* from) {
    *static_cast<T*>(to) = *static_cast<const T*>(from);
}

// Declared here, defined where Object and Component are complete.
Lifetimed* AsLifetimed(Object* object);
Lifetimed* AsLifetimed(Component* component);

template <class T>
bool SetRefToObject(void* field, Object* object);
template <class T>
bool SetRefToComponent(void* field, Component* component);

// The part of T's range that an int64 holds (all of it but the top half of uint64).
template <class I>
void SetIntRange(TypeDesc& d) {
    // A uint8 gets 0 to 255, an int32 gets -2147483648 to 2147483647.
    d.minInt = static_cast<std::int64_t>(std::numeric_limits<I>::min());
    // Only uint64 has more digits (64) than int64 (63). Casting its maximum directly would give
    // -1, and every number would then count as out of range.
    if constexpr (std::numeric_limits<I>::digits > std::numeric_limits<std::int64_t>::digits)
        d.maxInt = std::numeric_limits<std::int64_t>::max();
    else
        d.maxInt = static_cast<std::int64_t>(std::numeric_limits<I>::max());
}

// Picks one branch at compile time. The order matters at both ends: bool is also an integral type,
// so it must come before the integers, and the record branch takes whatever class type is left.
template <class T>
TypeDesc MakeDesc() {
    // Bool is just a starting value, since `kind` has no default; each branch below sets its own.
    TypeDesc d{FieldKind::Bool};
    d.typeName = &TypeNameOf<T>;
    if constexpr (std::is_same_v<T, bool>) {
        d.kind = FieldKind::Bool;
        d.assign = &Assign<T>;
    } else if constexpr (std::is_enum_v<T>) {
        d.kind = FieldKind::Enum;
        d.getInt = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const T*>(p)); };
        d.setInt = [](void* p, std::int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
        // The range is that of the underlying type, not of the named members: an enumeration over
        // uint8 accepts 0 to 255, named or not.
        SetIntRange<std::underlying_type_t<T>>(d);
        d.enumType = [] { return std::type_index(typeid(T)); };
        d.assign = &Assign<T>;
    } else if constexpr (std::is_integral_v<T>) {
        d.kind = FieldKind::Int;
        d.getInt = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const T*>(p)); };
        d.setInt = [](void* p, std::int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
        SetIntRange<T>(d);
        d.assign = &Assign<T>;
    } else if constexpr (std::is_same_v<T, float>) {
        d.kind = FieldKind::Float;
        d.assign = &Assign<T>;
    } else if constexpr (std::is_same_v<T, double>) {
        d.kind = FieldKind::Double;
        d.assign = &Assign<T>;
    } else if constexpr (std::is_same_v<T, std::string>) {
        d.kind = FieldKind::String;
        d.assign = &Assign<T>;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        d.kind = FieldKind::Vec2;
        d.assign = &Assign<T>;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        d.kind = FieldKind::Vec3;
        d.assign = &Assign<T>;
    } else if constexpr (std::is_same_v<T, Vec4>) {
        d.kind = FieldKind::Vec4;
        d.assign = &Assign<T>;
    } else if constexpr (std::is_same_v<T, Quat>) {
        d.kind = FieldKind::Quat;
        d.assign = &Assign<T>;
    } else if constexpr (std::is_same_v<T, Color>) {
        d.kind = FieldKind::Color;
        d.assign = &Assign<T>;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        // Only a Ref to Object itself is an ObjectRef. Every other target, an interface included,
        // counts as a component.
        d.kind = std::is_same_v<Target, Object> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
        d.getRef = [](const void* p) -> Lifetimed* {
            Target* target = static_cast<const T*>(p)->Get();
            if constexpr (std::is_base_of_v<Lifetimed, Target>) {
                return target;
            } else {
                // A target type that does not derive from Lifetimed, such as an interface, is cast
                // across to it at run time, so it must have a virtual function.
                return target ? dynamic_cast<Lifetimed*>(target) : nullptr;
            }
        };
        d.setRefToObject = &SetRefToObject<Target>;
        d.setRefToComponent = &SetRefToComponent<Target>;
        d.clearRef = [](void* p) { static_cast<T*>(p)->Reset(); };
        d.assign = &Assign<T>;
    } else if constexpr (IsSharedAsset<T>::value) {
        using Target = typename IsSharedAsset<T>::Target;
        d.kind = FieldKind::Asset;
        d.assetType = [] { return std::type_index(typeid(Target)); };
        d.getAsset = [](const void* p) -> std::shared_ptr<Asset> { return *static_cast<const T*>(p); };
        // The cast down is unchecked: the caller must pass an asset of the type `assetType` gives,
        // or null.
        d.setAsset = [](void* p, std::shared_ptr<Asset> a) {
            *static_cast<T*>(p) = std::static_pointer_cast<Target>(std::move(a));
        };
        d.assign = &Assign<T>;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        d.kind = FieldKind::List;
        // The element's description is made when first asked for, not while this one is being
        // built.
        d.element = [] { return &DescOf<E>(); };
        d.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        d.resize = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
        d.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
    } else if constexpr (IsOptional<T>::value) {
        using E = typename IsOptional<T>::Element;
        d.kind = FieldKind::Optional;
        d.element = [] { return &DescOf<E>(); };
        d.size = [](const void* p) -> std::size_t { return static_cast<const T*>(p)->has_value() ? 1 : 0; };
        // Any size above 0 keeps a value that is already there, so reading a record into a filled
        // optional leaves the fields the content does not mention.
        d.resize = [](void* p, std::size_t n) {
            auto& o = *static_cast<T*>(p);
            if (n == 0) {
                o.reset();
            } else if (!o) {
                o.emplace();
            }
        };
        // The index is ignored, and the optional must hold a value: resize it to 1 first.
        d.at = [](void* p, std::size_t) -> void* { return &**static_cast<T*>(p); };
    } else {
        static_assert(std::is_class_v<T>, "unsupported field type");
        d.kind = FieldKind::Record;
        d.recordType = [] { return std::type_index(typeid(T)); };
        // A record that cannot be copy-assigned keeps a null `assign`, which callers must check
        // for; its registered fields can still be copied one by one.
        if constexpr (std::is_copy_assignable_v<T>) d.assign = &Assign<T>;
    }
    return d;
}

}  // namespace detail

template <class T>
const TypeDesc& DescOf() {
    // Built on first use and then kept for the rest of the program, so pointers to a description
    // stay valid and may be stored.
    static const TypeDesc desc = detail::MakeDesc<T>();
    return desc;
}

}  // namespace engine
