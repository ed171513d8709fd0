// AppCore::IPool: hands out reusable copies of one template object and takes them back.
#pragma once

#include "engine/core/object.h"

namespace AppCore {

class IPool {
public:
    virtual ~IPool() = default;

    // An idle copy, activated; a new copy when none is idle. Null when the pool cannot make
    // one (it has no template).
    virtual engine::Object* Get() = 0;
    // Get(), then the copy's first component of kind T (null if it has none).
    template <class T>
    T* Get() {
        engine::Object* item = Get();
        return item ? item->GetComponent<T>() : nullptr;
    }
    // Takes a handed-out copy back (deactivates it); false for anything else.
    virtual bool Return(engine::Object* object) = 0;
    virtual void ReturnAll() = 0;
    // Takes a copy out of the pool for good and destroys it; false if it is not the pool's.
    virtual bool Remove(engine::Object* object) = 0;
    virtual void RemoveAll() = 0;
};

}  // namespace AppCore
