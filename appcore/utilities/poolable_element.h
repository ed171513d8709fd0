// AppCore::PoolableElement: the component a pool adds to every copy it makes, so the copy can
// send itself back and others can hear when it is handed out or taken back.
#pragma once

#include "appcore/utilities/i_pool.h"
#include "appcore/utilities/i_poolable.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace AppCore {

class PoolableElement final : public engine::Component, public IPoolable {
    VELKAR_REFLECTED(PoolableElement);

public:
    // Fired when the pool hands the copy out.
    engine::Event<> OnActivatedEvent;
    // Fired when the pool takes the copy back.
    engine::Event<> OnDeactivatedEvent;

    // The pool that made the copy; null once that pool is gone.
    IPool* Pool() const { return _pool.Get(); }
    void SetPool(engine::Ref<IPool> pool) { _pool = std::move(pool); }

    // The pool's Return / Remove of this copy; false without a pool.
    bool Return() override;
    bool Remove() override;
    void _OnActivated() override { OnActivatedEvent.Raise(); }
    void _OnDeactivated() override { OnDeactivatedEvent.Raise(); }

private:
    engine::Ref<IPool> _pool;
};

}  // namespace AppCore
