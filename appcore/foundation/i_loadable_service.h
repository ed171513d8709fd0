// A service that start-up runs before the first scene: it begins loading when asked and
// reports when it is done; the first scene waits for every one of them.
#pragma once

namespace engine {
class Component;
}

namespace AppCore {

class ILoadableService {
public:
    virtual ~ILoadableService() = default;

    // Destroy the service's component once it has loaded.
    virtual bool DestroyScriptInstance() const = 0;
    // Destroy the service's whole object once it has loaded.
    virtual bool DestroyObjectInstance() const = 0;
    // Begins loading; `caller` is the start-up component, on which the service may run
    // routines that wait.
    virtual void StartLoad(engine::Component& caller) = 0;
    virtual bool IsLoaded() const = 0;
};

}  // namespace AppCore
