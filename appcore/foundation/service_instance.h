// The framework services' single-instance rule: the first live one keeps the static Instance
// and survives scene changes; a later one removes its own object and leaves the first alone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace AppCore {

enum class Newcomer {
    DestroyAtOnce,          // a second one's object is destroyed straight away
    DeactivateThenDestroy,  // it is switched off first, so none of its moments run
};

// True when `self` became the instance; false when it was a newcomer and removed itself.
template <class I>
bool ClaimServiceInstance(engine::Ref<I>& instance, I* asInstance, engine::Component& self,
                          Newcomer newcomer) {
    if (instance && instance.Get() != asInstance) {
        if (newcomer == Newcomer::DeactivateThenDestroy) self.GetObject().SetActive(false);
        engine::Destroy(self.GetObject());
        return false;
    }
    instance = engine::Ref<I>(asInstance, self);
    self.GetObject().MarkSurvivesSceneChanges();
    return true;
}

}  // namespace AppCore
