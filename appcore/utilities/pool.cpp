/*
 * Lends out copies of one template and takes them back, using three lists: one of all copies, one
 * of those handed out and one of the idle ones. The initial fill and growth on demand share one
 * creation step, which parents the copy to the pool and links it back through a PoolableElement. A
 * copy moves between the active and idle lists on Get and Return, and leaves all the lists on
 * Remove. The lists hold references that turn null when a copy is destroyed elsewhere, so the bulk
 * calls and Get purge them first.
 */
#include "appcore/utilities/pool.h"

#include <algorithm>

#include <fmt/format.h>

#include "appcore/utilities/i_poolable.h"
#include "appcore/utilities/poolable_element.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::Pool) {
    type.Field<&Pool::_prefab>().Field<&Pool::_prefabTemplate>().Field<&Pool::_initialCount>();
}

namespace AppCore {

namespace {

using ItemList = std::vector<engine::Ref<engine::Object>>;

// Removes the entry of `object` from the list; false if it was not there.
bool Take(ItemList& list, const engine::Object* object) {
    // A reference to a destroyed copy reads as null, so without this check a null argument would
    // match such an entry.
    if (!object) return false;
    auto found = std::find_if(list.begin(), list.end(), [object](const engine::Ref<engine::Object>& item) {
        return item.Get() == object;
    });
    if (found == list.end()) return false;
    list.erase(found);
    return true;
}

void DropDead(ItemList& list) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const engine::Ref<engine::Object>& item) { return !item; }),
               list.end());
}

IPoolable* PoolableOf(engine::Object& item) {
    return item.GetComponent<IPoolable>();
}

}  // namespace

Pool& Pool::Create(engine::Object& prefab, int initialCount, std::string poolName) {
    engine::Object& holder = engine::Object::Create(std::move(poolName));
    // The creation-time fill runs now, while the count is still 0, and makes nothing.
    Pool& pool = holder.AddComponent<Pool>();
    pool._prefab = engine::Ref<engine::Object>(&prefab);
    pool._initialCount = initialCount;
    pool.InitializeItems();
    return pool;
}

Pool& Pool::Create(std::shared_ptr<engine::Template> prefab, int initialCount, std::string poolName) {
    engine::Object& holder = engine::Object::Create(std::move(poolName));
    Pool& pool = holder.AddComponent<Pool>();
    // Template and count are set only after AddComponent, so the explicit fill below is the one
    // that makes the copies.
    pool._prefabTemplate = std::move(prefab);
    pool._initialCount = initialCount;
    pool.InitializeItems();
    return pool;
}

const engine::Object* Pool::Prefab() const {
    if (engine::Object* object = _prefab.Get()) return object;
    if (_prefabTemplate) return &_prefabTemplate->Root();
    return nullptr;
}

void Pool::OnCreate() {
    InitializeItems();
}

void Pool::InitializeItems() {
    DropDestroyed();
    // Only the shortfall is made: a count of 5 with 2 live copies makes 3. With enough copies the
    // number is zero or negative and the loop does not run.
    int missing = _initialCount - static_cast<int>(_allItemsList.size());
    for (int i = 0; i < missing; ++i) {
        // Stops at the first failure, so a missing template logs one error per fill rather than
        // one per copy.
        if (!GetPrefabInstance(false)) return;
    }
}

engine::Object* Pool::GetPrefabInstance(bool activeAfterAdding) {
    const engine::Object* prefab = Prefab();
    if (!prefab) {
        engine::log::Error("Pool '{}' has no prefab to copy", GetObject().Path());
        return nullptr;
    }
    engine::Object& item = engine::Instantiate(*prefab, &GetObject());
    // The number is the list size before this copy is added, so the first copy of Coin is
    // Pooled_Coin_0.
    item.SetName(fmt::format("Pooled_{0}_{1}", prefab->Name(), _allItemsList.size()));
    PoolableElement& poolable = item.AddComponent<PoolableElement>();
    poolable.SetPool(engine::Ref<IPool>(static_cast<IPool*>(this), *this));
    _allItemsList.emplace_back(&item);
    (activeAfterAdding ? _activeItemsList : _inactiveItemsList).emplace_back(&item);
    // An active template gives copies that are active first and then put to sleep, so their
    // deactivation handling runs once.
    if (item.ActiveSelf() != activeAfterAdding) item.SetActive(activeAfterAdding);
    return &item;
}

void Pool::DropDestroyed() {
    DropDead(_allItemsList);
    DropDead(_activeItemsList);
    DropDead(_inactiveItemsList);
}

engine::Object* Pool::Get() {
    // A copy destroyed by something else is never handed out again, nor left to shadow the
    // idle copies below it.
    DropDestroyed();
    engine::Object* item = nullptr;
    if (!_inactiveItemsList.empty()) {
        // The purge above leaves only live entries, so this pointer is used without a null check.
        item = _inactiveItemsList.back().Get();
        _inactiveItemsList.pop_back();
        _activeItemsList.emplace_back(item);
        item->SetActive(true);
    } else {
        item = GetPrefabInstance(true);
        if (!item) return nullptr;
    }
    // Runs for reused and new copies alike, after activation. Copies made by the initial fill get
    // no such call until they are handed out.
    if (IPoolable* poolable = PoolableOf(*item)) poolable->_OnActivated();
    return item;
}

bool Pool::Return(engine::Object* object) {
    // Only handed-out copies are searched, so returning an idle copy again gives false and sends
    // no second notification.
    if (!Take(_activeItemsList, object)) return false;
    _inactiveItemsList.emplace_back(object);
    object->SetActive(false);
    if (IPoolable* poolable = PoolableOf(*object)) poolable->_OnDeactivated();
    return true;
}

void Pool::ReturnAll() {
    DropDestroyed();
    // Iterates over a snapshot, because each Return erases from the active list.
    ItemList items = _activeItemsList;
    for (const auto& item : items) {
        if (engine::Object* object = item.Get()) Return(object);
    }
}

bool Pool::Remove(engine::Object* object) {
    if (!Take(_allItemsList, object)) return false;
    // A handed-out copy goes through Return so it is deactivated and notified before it is
    // destroyed. For an idle copy this does nothing. Either way the copy is then in the idle list,
    // and the next line takes it out.
    Return(object);
    Take(_inactiveItemsList, object);
    engine::Destroy(*object);
    return true;
}

void Pool::RemoveAll() {
    DropDestroyed();
    ItemList items = _allItemsList;
    for (const auto& item : items) {
        if (engine::Object* object = item.Get()) Remove(object);
    }
}

}  // namespace AppCore
