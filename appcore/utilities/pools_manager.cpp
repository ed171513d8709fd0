/*
 * Builds one pool per configured template at creation and routes later calls to the right pool by
 * type string. Registration makes the pool, reads the type from the template's ITypedElement and
 * stores the pair in a list. Get and GetPrefab look the type up and throw when no live pool
 * answers, while Return and Remove read the type from the object itself and give false when
 * nothing matches. The list holds references, not ownership, so a pool destroyed elsewhere reads
 * as null and is passed over by the bulk calls.
 */
#include "appcore/utilities/pools_manager.h"

#include <algorithm>
#include <stdexcept>

#include "appcore/utilities/i_typed_element.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::PoolsManager) {
    type.Field<&PoolsManager::_objectsForPooling>()
        .Field<&PoolsManager::_templatesForPooling>()
        .Field<&PoolsManager::_initialCountPerType>();
}

namespace AppCore {

void PoolsManager::OnCreate() {
    // With children present nothing is registered, so the type list stays empty and every later
    // Get throws.
    if (GetObject().ChildCount() > 0) {
        SetEnabled(false);
        engine::log::Error("Remove all children from this game object: {}", GetObject().Name());
        return;
    }
    for (std::size_t i = 0; i < _objectsForPooling.size(); ++i) {
        if (engine::Object* prefab = _objectsForPooling[i].Get()) {
            Register(prefab, nullptr);
        } else {
            // An empty entry is reported with its index and skipped; the remaining entries still
            // register.
            engine::log::Error("Pools manager '{}': entry {} of _objectsForPooling names no object",
                               GetObject().Path(), i);
        }
    }
    for (std::size_t i = 0; i < _templatesForPooling.size(); ++i) {
        if (const auto& asTemplate = _templatesForPooling[i]) {
            Register(nullptr, asTemplate);
        } else {
            engine::log::Error("Pools manager '{}': entry {} of _templatesForPooling names no template",
                               GetObject().Path(), i);
        }
    }
}

bool PoolsManager::IsRegistered(const std::string& type) const {
    return std::any_of(_pools.begin(), _pools.end(), [&](const auto& entry) { return entry.first == type; });
}

void PoolsManager::Register(engine::Object* sceneObject,
                            const std::shared_ptr<engine::Template>& asTemplate) {
    // The scene object wins when given; otherwise the template is dereferenced, so one of the two
    // must be non-null.
    const engine::Object& prefab = sceneObject ? *sceneObject : asTemplate->Root();
    const std::string& name = prefab.Name();
    // The duplicate check compares the template's name with the registered type strings.
    if (IsRegistered(name)) {
        engine::log::Error("Object duplicate detected '{}'", name);
        return;
    }
    AppCore::Pool& pool = sceneObject ? AppCore::Pool::Create(*sceneObject, _initialCountPerType, "Pool")
                                      : AppCore::Pool::Create(asTemplate, _initialCountPerType, "Pool");
    const ITypedElement* typed = prefab.GetComponent<ITypedElement>();
    std::string type = typed ? typed->TypeAsString() : std::string();
    if (type.empty() || IsRegistered(type)) {
        // The pool stays in the scene, unregistered.
        engine::log::Error("No type found on prefab '{}'", name);
        return;
    }
    // Reached only with a non-empty type not yet in the list, which keeps types unique and lets a
    // lookup stop at its first match.
    _pools.emplace_back(type, engine::Ref<AppCore::Pool>(&pool));
}

std::vector<std::string> PoolsManager::AvailableTypes() const {
    std::vector<std::string> types;
    types.reserve(_pools.size());
    for (const auto& [type, pool] : _pools)
        types.push_back(type);
    return types;
}

AppCore::Pool* PoolsManager::FindPool(const std::string& typeAsString) const {
    for (const auto& [type, pool] : _pools) {
        if (type == typeAsString) return pool.Get();
    }
    return nullptr;
}

AppCore::Pool& PoolsManager::RequirePool(const std::string& typeAsString) const {
    AppCore::Pool* pool = FindPool(typeAsString);
    // Covers both a type that was never registered and one whose pool has since been destroyed.
    // AvailableTypes still lists the latter.
    if (!pool) {
        throw std::out_of_range("Pools manager '" + GetObject().Path() + "' has no pool of type '" +
                                typeAsString + "'");
    }
    return *pool;
}

engine::Object* PoolsManager::Get(const std::string& typeAsString) {
    return RequirePool(typeAsString).Get();
}

const engine::Object* PoolsManager::GetPrefab(const std::string& typeAsString) const {
    return RequirePool(typeAsString).Prefab();
}

// Finds the pool by the type the object reports now, so a copy must keep reporting its template's
// type to find its way back. A match does not prove ownership: the pool checks its own lists, and
// an object of the same type that it did not make gives false.
AppCore::Pool* PoolsManager::PoolOf(const engine::Object* object) const {
    if (!object) return nullptr;
    const ITypedElement* typed = object->GetComponent<ITypedElement>();
    return typed ? FindPool(typed->TypeAsString()) : nullptr;
}

bool PoolsManager::Return(engine::Object* object) {
    AppCore::Pool* pool = PoolOf(object);
    return pool ? pool->Return(object) : false;
}

bool PoolsManager::Remove(engine::Object* object) {
    AppCore::Pool* pool = PoolOf(object);
    return pool ? pool->Remove(object) : false;
}

void PoolsManager::ReturnAll() {
    for (const auto& [type, pool] : _pools) {
        if (AppCore::Pool* live = pool.Get()) live->ReturnAll();
    }
}

void PoolsManager::RemoveAll() {
    for (const auto& [type, pool] : _pools) {
        if (AppCore::Pool* live = pool.Get()) live->RemoveAll();
    }
}

}  // namespace AppCore
