// Follows the primary pointer every frame: touched when it goes down, hold in every frame it
// is down (the record trails the pointer by one frame: the event comes before the advance),
// released when it goes up.
#pragma once

#include "appcore/foundation/i_input_controller.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace AppCore {

class InputController final : public engine::Component, public IInputController {
    VELKAR_REFLECTED(InputController);

public:
    // The live input service, or null.
    static IInputController* Instance();

    void OnCreate() override;
    void OnFrame() override;

    AppCore::MouseData MouseData() const override { return _mouseData; }

private:
    AppCore::MouseData _mouseData;
};

}  // namespace AppCore
