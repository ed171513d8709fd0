// AppCore::IPoolable: the part of a pooled copy that knows its pool. The pool calls
// _OnActivated when it hands the copy out and _OnDeactivated when it takes it back, on the
// copy's first component that implements this.
#pragma once

namespace AppCore {

class IPoolable {
public:
    virtual ~IPoolable() = default;

    virtual bool Return() = 0;
    virtual bool Remove() = 0;
    virtual void _OnActivated() = 0;
    virtual void _OnDeactivated() = 0;
};

}  // namespace AppCore
