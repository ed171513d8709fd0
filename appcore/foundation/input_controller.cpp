/*
 * Turns the engine pointer's polled state into three events. One stored record covers one touch: a
 * press restarts it, each held frame advances it, and a release hands it out and resets it.
 */
#include "appcore/foundation/input_controller.h"

#include "appcore/foundation/service_instance.h"

#include "engine/core/object.h"
#include "engine/input/pointer.h"

VELKAR_REFLECT(AppCore::InputController) {
    type.Field<&InputController::_mouseData>();
}

namespace AppCore {

namespace {
engine::Ref<IInputController> g_inputController;
}  // namespace

IInputController* InputController::Instance() {
    return g_inputController.Get();
}

void InputController::OnCreate() {
    if (!ClaimServiceInstance(g_inputController, static_cast<IInputController*>(this), *this,
                              Newcomer::DestroyAtOnce))
        return;
    engine::Pointer::SetMultiTouchEnabled(false);
    _mouseData = AppCore::MouseData::GetDefaultFromUpdate();
}

void InputController::OnFrame() {
    if (engine::Pointer::Pressed()) {
        _mouseData = AppCore::MouseData::GetDefaultFromUpdate();
        // Handlers get a local copy, so the reference they hold stays valid and unchanged while
        // the stored record is replaced.
        const AppCore::MouseData snapshot = _mouseData;
        OnMouseTouchedEvent.Raise(snapshot);
    }
    if (engine::Pointer::Held()) {
        const AppCore::MouseData snapshot = _mouseData;
        OnMouseHoldEvent.Raise(snapshot);
        _mouseData = AppCore::MouseData(_mouseData, engine::Pointer::Position());
    }
    if (engine::Pointer::Released()) {
        const AppCore::MouseData snapshot = _mouseData;
        OnMouseReleasedEvent.Raise(snapshot);
        // Resetting after the event lets handlers read the finished drag, while later readers see
        // a record that is not touching.
        _mouseData = AppCore::MouseData::GetDefaultFromUpdate();
    }
}

}  // namespace AppCore
