// AppCore::PoolsManager: one pool per template, found by the type string each template
// declares through a component implementing ITypedElement. The pools are separate root
// objects named "Pool". The manager's own object must have no children.
//
//   {"type": "PoolsManager", "_objectsForPooling": [4, 5],
//    "_templatesForPooling": ["templates/Coin"], "_initialCountPerType": 4}
// Scene objects register first, then templates, each in list order.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "appcore/utilities/i_pools_manager.h"
#include "appcore/utilities/pool.h"
#include "engine/core/component.h"
#include "engine/core/object_tree.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace AppCore {

class PoolsManager final : public engine::Component, public IPoolsManager {
    VELKAR_REFLECTED(PoolsManager);

public:
    using IPoolsManager::Get;

    std::vector<std::string> AvailableTypes() const override;
    engine::Object* Get(const std::string& typeAsString) override;
    const engine::Object* GetPrefab(const std::string& typeAsString) const override;
    bool Remove(engine::Object* object) override;
    void RemoveAll() override;
    bool Return(engine::Object* object) override;
    void ReturnAll() override;

    // The pool registered for a type string, or null.
    AppCore::Pool* FindPool(const std::string& typeAsString) const;

    // Builds and registers the pools.
    void OnCreate() override;

private:
    // Exactly one of the two is given.
    void Register(engine::Object* sceneObject, const std::shared_ptr<engine::Template>& asTemplate);
    bool IsRegistered(const std::string& type) const;
    AppCore::Pool& RequirePool(const std::string& typeAsString) const;
    AppCore::Pool* PoolOf(const engine::Object* object) const;

    std::vector<engine::Ref<engine::Object>> _objectsForPooling;
    std::vector<std::shared_ptr<engine::Template>> _templatesForPooling;
    int _initialCountPerType = 4;
    // By type string, in registration order.
    std::vector<std::pair<std::string, engine::Ref<AppCore::Pool>>> _pools;
};

}  // namespace AppCore
