// AppCore::Pool: reusable copies of one template object. Copies are children of the pool's
// object, each with a PoolableElement that knows the pool; idle copies are inactive. The most
// recently returned copy is handed out first; an empty pool makes another copy (no upper
// bound).
//
// The template is a scene object or a template file:
//   {"type": "Pool", "_prefab": 12, "_initialCount": 5}
//   {"type": "Pool", "_prefabTemplate": "templates/FloatingText", "_initialCount": 5}
// (when both are set the scene object is used).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "appcore/utilities/i_pool.h"
#include "engine/core/component.h"
#include "engine/core/object_tree.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace AppCore {

class Pool final : public engine::Component, public IPool {
    VELKAR_REFLECTED(Pool);

public:
    using IPool::Get;

    // A new root object named poolName holding a pool of that template, filled with
    // initialCount idle copies.
    static Pool& Create(engine::Object& prefab, int initialCount = 4, std::string poolName = "Pool");
    static Pool& Create(std::shared_ptr<engine::Template> prefab, int initialCount = 4,
                        std::string poolName = "Pool");

    // The template every copy is made from, or null.
    const engine::Object* Prefab() const;

    engine::Object* Get() override;
    bool Return(engine::Object* object) override;
    void ReturnAll() override;
    bool Remove(engine::Object* object) override;
    void RemoveAll() override;

    // Every copy the pool made and has not removed (creation order), the handed-out ones
    // (in the order handed out) and the idle ones (the last is handed out next).
    const std::vector<engine::Ref<engine::Object>>& AllItems() const { return _allItemsList; }
    const std::vector<engine::Ref<engine::Object>>& ActiveItems() const { return _activeItemsList; }
    const std::vector<engine::Ref<engine::Object>>& InactiveItems() const { return _inactiveItemsList; }
    int InitialCount() const { return _initialCount; }

    // Fills the pool from its editor values.
    void OnCreate() override;

private:
    void InitializeItems();
    engine::Object* GetPrefabInstance(bool activeAfterAdding);
    // Forgets copies that something else destroyed.
    void DropDestroyed();

    engine::Ref<engine::Object> _prefab;
    std::shared_ptr<engine::Template> _prefabTemplate;
    int _initialCount = 0;
    std::vector<engine::Ref<engine::Object>> _allItemsList;
    std::vector<engine::Ref<engine::Object>> _activeItemsList;
    std::vector<engine::Ref<engine::Object>> _inactiveItemsList;
};

}  // namespace AppCore
