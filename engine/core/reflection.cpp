/*
 * Holds the process-wide registry of reflected types and enumerations and answers lookups in it.
 * Registration only appends to waiting lists. Under one recursive lock, a lookup first drains
 * those lists into the tables, and a type lookup then passes its result through Built, which runs
 * the type's builder once and merges in what its base declares. Enumerations are built whole while
 * draining. Each TypeInfo sits behind a unique_ptr, so growing tables do not move it and the raw
 * pointers kept in the other tables hold.
 */
#include "engine/core/reflection.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) return &field;
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
    // Latest registration wins, so a derived type can replace a base operation.
    for (auto it = operations.rbegin(); it != operations.rend(); ++it) {
        if (it->name == operationName) return &*it;
    }
    return nullptr;
}

// Compares addresses, which works because lookups hand out the registry's own TypeInfo and Built
// links base to another such one. A type counts as its own kind.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* at = this; at; at = at->base) {
        if (at == &other) return true;
    }
    return false;
}

namespace reflection {
namespace {

// Lets the name tables be searched with a string_view, without making a string.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Types are indexed by type and name as they register, and each one's builder (its fields and
// operations) runs when the type is first looked up: a scene needs the few dozen types it
// holds, not the hundreds the game registers.
struct Registry {
    struct Pending {
        std::type_index type;
        std::string name;
        std::function<void(TypeInfo&)> build;
    };
    std::vector<Pending> pending;
    std::vector<std::pair<std::type_index, std::function<EnumInfo()>>> pendingEnums;
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> types;
    std::unordered_map<const TypeInfo*, std::function<void(TypeInfo&)>> unbuilt;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> enums;
    std::vector<TypeInfo*> ordered;
    // Content names a type by its full name or, when no other type shares it, its short name;
    // every component a file holds is looked up, so these are tables rather than a walk.
    std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName;
    struct ShortName {
        TypeInfo* type = nullptr;
        int count = 0;
    };
    std::unordered_map<std::string, ShortName, NameHash, std::equal_to<>> byShortName;

    void Drain() {
        if (pending.empty() && pendingEnums.empty()) return;
        std::vector<Pending> indexing;
        indexing.swap(pending);
        const std::size_t count = types.size() + indexing.size();
        types.reserve(count);
        unbuilt.reserve(unbuilt.size() + indexing.size());
        byName.reserve(count);
        byShortName.reserve(count);
        ordered.reserve(count);
        for (Pending& entry : indexing) {
            auto info = std::make_unique<TypeInfo>();
            info->name = entry.name;
            std::size_t colon = entry.name.rfind("::");
            // For "Velkar::Player" rfind gives 6, so the short name starts at 8: "Player".
            info->shortName = colon == std::string::npos ? entry.name : entry.name.substr(colon + 2);
            info->type = entry.type;
            ordered.push_back(info.get());
            byName.emplace(info->name, info.get());
            ShortName& shortName = byShortName[info->shortName];
            // The first type keeps the slot while the count goes on, so a second one makes it 2
            // and FindByName stops accepting the short name.
            if (shortName.count++ == 0) shortName.type = info.get();
            unbuilt.emplace(info.get(), std::move(entry.build));
            types[entry.type] = std::move(info);
        }
        std::vector<std::pair<std::type_index, std::function<EnumInfo()>>> enumBuilders;
        enumBuilders.swap(pendingEnums);
        for (auto& [type, build] : enumBuilders)
            enums[type] = std::make_unique<EnumInfo>(build());
    }

    // The type with its builder run, its base linked and built first, and the base's fields
    // before its own (base of base first).
    const TypeInfo* Built(TypeInfo* info) {
        auto builder = unbuilt.find(info);
        if (builder == unbuilt.end()) return info;
        // Taken out and erased before it runs: a builder that looks up its own type then gets the
        // entry as it stands instead of running again, and no iterator is held while nested
        // lookups may rehash this table.
        const std::function<void(TypeInfo&)> build = std::move(builder->second);
        unbuilt.erase(builder);
        build(*info);
        // A baseType that is not in the table, such as the typeid(void) of a type without a base,
        // leaves base null. Building the base first means its list already contains its own
        // ancestors' fields.
        if (auto base = types.find(info->baseType); base != types.end())
            info->base = Built(base->second.get());
        if (const TypeInfo* base = info->base) {
            std::vector<FieldInfo> fields;
            for (const FieldInfo& field : base->fields) {
                // The type's own field wins: base fields a, b and own fields b, c give a, b, c,
                // with b the type's own.
                if (info->FindField(field.name)) continue;
                FieldInfo copy = field;
                // A record's base accessor expects a pointer to the base part, so the copy
                // converts the owner first; over several levels the conversions nest. Component
                // accessors take a Component* at any level and need none.
                if (info->toBase) {
                    auto toBase = info->toBase;
                    auto address = field.address;
                    copy.address = [toBase, address](void* self) { return address(toBase(self)); };
                }
                fields.push_back(std::move(copy));
            }
            fields.insert(fields.end(), info->fields.begin(), info->fields.end());
            info->fields = std::move(fields);
            // Base operations go in front so that FindOperation, searching from the back, meets
            // the type's own first.
            std::vector<OperationInfo> operations = base->operations;
            operations.insert(operations.end(), info->operations.begin(), info->operations.end());
            info->operations = std::move(operations);
        }
        // Done after the merge, as the pointers are into the final vector. Sorting pointers leaves
        // the field order alone: fields speed, armor get nameOrder 1 and 0.
        std::vector<FieldInfo*> byFieldName;
        for (FieldInfo& field : info->fields)
            byFieldName.push_back(&field);
        std::sort(byFieldName.begin(), byFieldName.end(),
                  [](const FieldInfo* a, const FieldInfo* b) { return a->name < b->name; });
        for (std::size_t i = 0; i < byFieldName.size(); ++i)
            byFieldName[i]->nameOrder = static_cast<std::uint32_t>(i);
        return info;
    }
};

Registry& Get() {
    // Made on the first call, so static initialisers in other source files can register before
    // this one's have run.
    static Registry registry;
    return registry;
}

// Recursive because builders run while it is held; one that looks up a type would deadlock on a
// plain mutex.
std::recursive_mutex& Lock() {
    static std::recursive_mutex mutex;
    return mutex;
}

}  // namespace

void Enqueue(std::type_index type, std::string name, std::function<void(TypeInfo&)> build) {
    std::lock_guard guard(Lock());
    Get().pending.push_back({type, std::move(name), std::move(build)});
}

void EnqueueEnum(std::type_index type, std::function<EnumInfo()> build) {
    std::lock_guard guard(Lock());
    Get().pendingEnums.emplace_back(type, std::move(build));
}

const TypeInfo* Find(std::type_index type) {
    std::lock_guard guard(Lock());
    Registry& registry = Get();
    registry.Drain();
    auto it = registry.types.find(type);
    return it == registry.types.end() ? nullptr : registry.Built(it->second.get());
}

const TypeInfo* FindByName(std::string_view name) {
    std::lock_guard guard(Lock());
    Registry& registry = Get();
    registry.Drain();
    if (auto full = registry.byName.find(name); full != registry.byName.end())
        return registry.Built(full->second);
    auto shortName = registry.byShortName.find(name);
    // Types A::Door and B::Door make "Door" ambiguous and the result null, while either full name
    // still works.
    if (shortName == registry.byShortName.end() || shortName->second.count != 1) return nullptr;
    return registry.Built(shortName->second.type);
}

std::vector<const TypeInfo*> AllTypes() {
    std::lock_guard guard(Lock());
    Registry& registry = Get();
    registry.Drain();
    std::vector<const TypeInfo*> all;
    all.reserve(registry.ordered.size());
    for (TypeInfo* info : registry.ordered)
        all.push_back(registry.Built(info));
    return all;
}

const EnumInfo* FindEnum(std::type_index type) {
    std::lock_guard guard(Lock());
    Registry& registry = Get();
    registry.Drain();
    auto it = registry.enums.find(type);
    return it == registry.enums.end() ? nullptr : it->second.get();
}

const EnumInfo* FindEnumByName(std::string_view name) {
    std::lock_guard guard(Lock());
    Registry& registry = Get();
    registry.Drain();
    const EnumInfo* byShortName = nullptr;
    for (const auto& [type, info] : registry.enums) {
        if (info->name == name) return info.get();
        std::size_t colon = info->name.rfind("::");
        // A short match is only remembered, since a later entry may still match in full, and that
        // takes precedence.
        if (colon != std::string::npos && info->name.substr(colon + 2) == name) byShortName = info.get();
    }
    return byShortName;
}

}  // namespace reflection

const TypeInfo* TypeInfoFor(const std::type_info& type) {
    return reflection::Find(type);
}

namespace detail {
// The upcasts are made here, where both classes are complete; null stays null.
Lifetimed* AsLifetimed(Object* object) {
    return object;
}
Lifetimed* AsLifetimed(Component* component) {
    return component;
}
}  // namespace detail

}  // namespace engine
