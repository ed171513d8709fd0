/*
 * Passes a copy's request to go back or be destroyed on to its pool, naming the object that holds
 * this component.
 */
#include "appcore/utilities/poolable_element.h"

#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::PoolableElement) {}

namespace AppCore {

bool PoolableElement::Return() {
    IPool* pool = _pool.Get();
    return pool ? pool->Return(&GetObject()) : false;
}

bool PoolableElement::Remove() {
    IPool* pool = _pool.Get();
    return pool ? pool->Remove(&GetObject()) : false;
}

}  // namespace AppCore
