// The level scene's start control: the first press on the screen that no control of the
// interface takes (the settings button has its own) invokes a named operation on a target
// object (the player's StartMove), once per run, and sends the start screen away, however the
// finger goes on. When the interface has a start button bound to the same operation, that
// button is the start control and this one stands down.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace AppCore {
class IMouseData;
}

namespace Velkar {

class TapToStart : public engine::Component {
    VELKAR_REFLECTED(TapToStart);

public:
    engine::Ref<engine::Object> target;
    // An operation registered by one of the target's components.
    std::string operation = "StartMove";

    bool Started() const { return started_; }

    void OnSceneStart() override;
    void OnDestroyed() override;

private:
    void OnTouched(const AppCore::IMouseData& mouseData);

    bool started_ = false;
};

}  // namespace Velkar
