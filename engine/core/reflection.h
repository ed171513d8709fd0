// Reflection: every component type, plain data record and enumeration that content or the
// JSON serializer touches registers itself here by its exact names.
//
//   // player.h, inside the class:   VELKAR_REFLECTED(Player)
//   // player.cpp:
//   VELKAR_REFLECT(Velkar::Player) {
//       type.Field<&Player::forwardSpeed>()        // "forwardSpeed", named after the member
//           .Operation("Restart", &Player::Restart);
//   }
//
// Registration runs when the program starts; types are assembled on first use, so a base
// may be registered in any file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_desc.h"
#include "engine/core/misuse.h"

namespace engine {

// The argument of a bound operation (UI event lists may pass one).
using OperationArgument = std::variant<std::monostate, bool, int, float, std::string>;

struct FieldInfo {
    std::string name;
    const TypeDesc* desc = nullptr;
    std::type_index type = typeid(void);  // the member's C++ type
    // The field's address inside its owner. The owner pointer is a Component* for
    // component types and a pointer to the record itself for plain records.
    std::function<void*(void*)> address;
    // A whole-number field narrower than its type (a physics layer): its own description, with
    // the range content may give it.
    std::shared_ptr<const TypeDesc> narrowedDesc;
    // The assets it names are found when content is read but read only when first used (see
    // Engine::LoadAssetWhenUsed).
    bool assetsReadWhenUsed = false;
    // Its place among its type's fields sorted by name: content is read in key order, and a
    // reader that matched keys to fields as written reads them in that order by this.
    std::uint32_t nameOrder = 0;
};

// Marks a field whose assets are read when first used: type.Field<&M::levels>(kReadWhenUsed).
struct ReadWhenUsed {};
inline constexpr ReadWhenUsed kReadWhenUsed{};

struct OperationInfo {
    std::string name;
    std::function<void(Component&, const OperationArgument&)> invoke;
};

struct TypeInfo {
    std::string name;       // fully qualified: "Velkar::Player"
    std::string shortName;  // after the last "::": "Player"
    std::type_index type = typeid(void);
    bool isComponent = false;
    bool isAbstract = false;
    std::uint8_t moments = 0;
    const TypeInfo* base = nullptr;
    std::type_index baseType = typeid(void);
    std::function<std::unique_ptr<Component>()> createComponent;  // components only
    std::function<std::shared_ptr<void>()> createRecord;          // plain records only
    std::function<void*(void*)> toBase;                           // plain records: this -> base part
    std::vector<FieldInfo> fields;                                // base fields first
    std::vector<OperationInfo> operations;
    // What casts of this type's components to each target give (see ComponentCast).
    mutable std::vector<std::int32_t> castOffsets;

    const FieldInfo* FindField(std::string_view fieldName) const;
    const OperationInfo* FindOperation(std::string_view operationName) const;
    bool IsA(const TypeInfo& other) const;
};

namespace reflection {

// Registers a builder; it runs on the first lookup.
void Enqueue(std::type_index type, std::string name, std::function<void(TypeInfo&)> build);
void EnqueueEnum(std::type_index type, std::function<EnumInfo()> build);

const TypeInfo* Find(std::type_index type);
// By full name, or by short name when exactly one type has it.
const TypeInfo* FindByName(std::string_view name);
std::vector<const TypeInfo*> AllTypes();

const EnumInfo* FindEnum(std::type_index type);
const EnumInfo* FindEnumByName(std::string_view name);

}  // namespace reflection

template <class T>
const TypeInfo* TypeOf() {
    return reflection::Find(typeid(T));
}

namespace reflection {

template <class P>
struct MemberPointer {};
template <class C, class M>
struct MemberPointer<M C::*> {
    using Type = M;
};

// The name content gives the field of a data member: the member's own name, less the trailing
// underscore of a private member ("forwardSpeed" for forwardSpeed and forwardSpeed_). A name
// with a leading underscore ("_fadeDuration") is the content's name as it is.
template <auto Member>
constexpr std::string_view FieldName() {
    if constexpr (!std::is_member_object_pointer_v<decltype(Member)>) {
        return {};
    } else {
        std::string_view signature = __PRETTY_FUNCTION__;  // "... [with auto Member = &Ns::Type::name; ...]"
        const std::size_t from = signature.find("Member = ") + 9;
        std::string_view member = signature.substr(from, signature.find_first_of(";]", from) - from);
        member.remove_prefix(member.rfind("::") + 2);
        if (member.size() > 1 && member.back() == '_' && member.front() != '_') member.remove_suffix(1);
        return member;
    }
}

}  // namespace reflection

// The storage of `owner`'s field `name` as a V, or null when the type has no such field or the
// field is not a V. For tests and tools that set the fields content would.
template <class V>
V* FieldByName(Component& owner, std::string_view name);

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // A field named after its member: type.Field<&Player::forwardSpeed>() is "forwardSpeed"
    // (see reflection::FieldName).
    template <auto Member>
    TypeBuilder& Field() {
        using M = typename reflection::MemberPointer<decltype(Member)>::Type;
        constexpr std::string_view name = reflection::FieldName<Member>();
        static_assert(!name.empty(), "a field is a data member: &Type::member");
        info_.fields.push_back(FieldInfo{std::string(name), &DescOf<M>(), typeid(M),
                                         [](void* owner) -> void* { return &(Cast(owner)->*Member); }});
        return *this;
    }

    // A whole-number field content may set only within [min, max]; a number outside is a
    // content error naming the range.
    template <auto Member>
    TypeBuilder& Field(std::int64_t min, std::int64_t max) {
        using M = typename reflection::MemberPointer<decltype(Member)>::Type;
        static_assert(std::is_integral_v<M> && !std::is_same_v<M, bool>,
                      "a range narrows a whole-number field");
        Field<Member>();
        FieldInfo& field = info_.fields.back();
        auto narrowed = std::make_shared<TypeDesc>(*field.desc);
        narrowed->minInt = std::max(min, narrowed->minInt);
        narrowed->maxInt = std::min(max, narrowed->maxInt);
        field.narrowedDesc = narrowed;
        field.desc = narrowed.get();
        return *this;
    }

    // A field naming assets (a template, or a list of them) of which a run uses few: each is
    // read when it is first used, not with the content that names it.
    template <auto Member>
    TypeBuilder& Field(ReadWhenUsed) {
        Field<Member>();
        info_.fields.back().assetsReadWhenUsed = true;
        return *this;
    }

    // A bindable operation without an argument, or with one of the argument kinds.
    template <class R>
    TypeBuilder& Operation(std::string name, R (T::*method)()) {
        info_.operations.push_back({std::move(name), [method](Component& self, const OperationArgument&) {
                                        (static_cast<T&>(self).*method)();
                                    }});
        return *this;
    }
    template <class R, class A>
    TypeBuilder& Operation(std::string name, R (T::*method)(A)) {
        using Arg = std::decay_t<A>;
        info_.operations.push_back(
            {std::move(name), [method](Component& self, const OperationArgument& argument) {
                 Arg value{};
                 if (const Arg* given = std::get_if<Arg>(&argument)) value = *given;
                 (static_cast<T&>(self).*method)(value);
             }});
        return *this;
    }

private:
    static T* Cast(void* owner) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(owner));
        } else {
            return static_cast<T*>(owner);
        }
    }
    TypeInfo& info_;
};

namespace reflection {

template <class T>
std::type_index BaseOf() {
    if constexpr (requires { typename T::ReflectedBase; }) {
        if constexpr (!std::is_same_v<typename T::ReflectedBase, T>) return typeid(typename T::ReflectedBase);
    }
    return typeid(void);
}

template <class T>
bool Register(const char* name) {
    Enqueue(typeid(T), name, [](TypeInfo& info) {
        info.isAbstract = std::is_abstract_v<T>;
        info.baseType = BaseOf<T>();
        if constexpr (requires { typename T::ReflectedBase; }) {
            using B = typename T::ReflectedBase;
            if constexpr (!std::is_same_v<B, T> && !std::is_base_of_v<Component, T>) {
                info.toBase = [](void* self) -> void* { return static_cast<B*>(static_cast<T*>(self)); };
            }
        }
        if constexpr (std::is_base_of_v<Component, T>) {
            info.isComponent = true;
            info.moments = MomentMaskOf<T>();
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                info.createComponent = []() -> std::unique_ptr<Component> {
                    auto component = std::make_unique<T>();
                    return component;
                };
            }
        } else if constexpr (std::is_default_constructible_v<T>) {
            info.createRecord = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        }
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
    });
    return true;
}

template <class E>
bool RegisterEnum(const char* name, std::vector<std::pair<std::string, E>> members) {
    EnqueueEnum(typeid(E), [name = std::string(name), members = std::move(members)] {
        EnumInfo info;
        info.name = name;
        for (const auto& [memberName, value] : members) {
            info.members.push_back({memberName, static_cast<std::int64_t>(value)});
        }
        return info;
    });
    return true;
}

}  // namespace reflection

template <class V>
V* FieldByName(Component& owner, std::string_view name) {
    const TypeInfo* type = owner.Type();
    const FieldInfo* field = type ? type->FindField(name) : nullptr;
    if (!field || field->type != typeid(V)) return nullptr;
    return static_cast<V*>(field->address(&owner));
}

template <class E>
const EnumInfo& EnumInfoOf() {
    const EnumInfo* info = reflection::FindEnum(typeid(E));
    VELKAR_MISUSE_STOP_IF(!info, "reflection: the enumeration {} is not registered", typeid(E).name());
    return *info;
}
template <class E>
int EnumMemberCount() {
    return static_cast<int>(EnumInfoOf<E>().members.size());
}
template <class E>
std::optional<E> EnumFromName(std::string_view name) {
    if (auto value = EnumInfoOf<E>().ValueOf(name)) return static_cast<E>(*value);
    return std::nullopt;
}
template <class E>
std::string EnumName(E value) {
    const std::string* name = EnumInfoOf<E>().NameOf(static_cast<std::int64_t>(value));
    return name ? *name : std::to_string(static_cast<std::int64_t>(value));
}

}  // namespace engine

// Inside a reflected class: declares its registration hook and names its reflected base.
#define VELKAR_REFLECTED(Type) \
public:                        \
    static void Reflect(::engine::TypeBuilder<Type>& type)

// Names the base class whose registered fields a type inherits.
#define VELKAR_REFLECTED_BASE(Base) \
public:                             \
    using ReflectedBase = Base

#define VELKAR_CONCAT_INNER(a, b) a##b
#define VELKAR_CONCAT(a, b) VELKAR_CONCAT_INNER(a, b)

// In the type's .cpp: registers it and opens the body of its Reflect function.
#define VELKAR_REFLECT(Type)                                           \
    static const bool VELKAR_CONCAT(velkar_registered_, __COUNTER__) = \
        ::engine::reflection::Register<Type>(#Type);                   \
    void Type::Reflect([[maybe_unused]] ::engine::TypeBuilder<Type>& type)

// In a .cpp: registers an enumeration with its members, e.g.
//   VELKAR_ENUM(AppCore::SceneName, {{"InitScene", AppCore::SceneName::InitScene}, ...});
#define VELKAR_ENUM(Enum, ...)                                   \
    static const bool VELKAR_CONCAT(velkar_enum_, __COUNTER__) = \
        ::engine::reflection::RegisterEnum<Enum>(#Enum, __VA_ARGS__)

#include "engine/core/object.h"

namespace engine::detail {

template <class T>
bool SetRefToObject(void* field, Object* object) {
    auto& ref = *static_cast<Ref<T>*>(field);
    if (!object) {
        ref.Reset();
        return true;
    }
    if constexpr (std::is_same_v<T, Object>) {
        ref = Ref<Object>(object);
        return true;
    } else {
        for (int i = 0; i < object->ComponentCount(); ++i) {
            Component& component = object->ComponentAt(i);
            if (!component.IsAlive()) continue;
            if (T* typed = dynamic_cast<T*>(&component)) {
                ref = Ref<T>(typed, component);
                return true;
            }
        }
        return false;
    }
}

template <class T>
bool SetRefToComponent(void* field, Component* component) {
    auto& ref = *static_cast<Ref<T>*>(field);
    if (!component) {
        ref.Reset();
        return true;
    }
    if constexpr (std::is_same_v<T, Object>) {
        ref = Ref<Object>(&component->GetObject());
        return true;
    } else {
        T* typed = dynamic_cast<T*>(component);
        if (!typed) return false;
        ref = Ref<T>(typed, *component);
        return true;
    }
}

}  // namespace engine::detail
