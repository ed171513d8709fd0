/*
 * Forwards every call to the running engine's InputModule, which is looked up anew each time, so
 * no pointer state is kept here and a null module turns each query into false or the origin.
 */
#include "engine/input/pointer.h"

#include "engine/input/input_module.h"

namespace engine {

bool Pointer::Pressed() {
    InputModule* input = InputModule::Find();
    return input && input->Pressed();
}

bool Pointer::Held() {
    InputModule* input = InputModule::Find();
    return input && input->Held();
}

bool Pointer::Released() {
    InputModule* input = InputModule::Find();
    return input && input->Released();
}

Vec2 Pointer::Position() {
    InputModule* input = InputModule::Find();
    return input ? input->Position() : Vec2(0.0f);
}

bool Pointer::MultiTouchEnabled() {
    InputModule* input = InputModule::Find();
    return input && input->MultiTouchEnabled();
}

// Without a module the setting is dropped, not remembered for later.
void Pointer::SetMultiTouchEnabled(bool enabled) {
    if (InputModule* input = InputModule::Find()) input->SetMultiTouchEnabled(enabled);
}

}  // namespace engine
