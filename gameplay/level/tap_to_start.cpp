#include "gameplay/level/tap_to_start.h"

#include "appcore/foundation/input_controller.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_list.h"
#include "engine/ui/ui_module.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "ui/pages/start_screen.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::TapToStart) {
    type.Field<&TapToStart::target>().Field<&TapToStart::operation>();
}

namespace {

// A button of the interface already bound to the same operation on the same target: the
// start screen's own button. Then it starts the run, and this control stands down, so that a
// tap never starts the run twice. The level's layout is a road, not interface: a long one's
// objects are not walked.
bool InterfaceStartsTheRun(const engine::Object* target, const std::string& operation) {
    engine::Engine& engine = engine::Engine::Current();
    const LevelManager* manager = LevelManager::Instance.Get();
    const Level* level = manager ? manager->CurrentLevel() : nullptr;
    const engine::Object* road = level ? &level->GetObject() : nullptr;
    for (engine::Scene* scene : engine.LoadedScenes()) {
        for (engine::Object* root : scene->Roots()) {
            if (root == road) continue;
            for (const engine::ui::Button* button : root->GetComponentsInChildren<engine::ui::Button>(true)) {
                for (const engine::ui::EventBinding& binding : button->ClickList()) {
                    if (binding.target.Get() == target && binding.operation == operation) return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

void TapToStart::OnSceneStart() {
    if (InterfaceStartsTheRun(target.Get(), operation)) {
        engine::log::Info("TapToStart: the interface's start button starts the run.");
        return;
    }
    AppCore::IInputController* input = AppCore::InputController::Instance();
    if (!input) {
        engine::log::Warning("TapToStart: there is no input service; the run cannot be started.");
        return;
    }
    input->OnMouseTouchedEvent.Subscribe(this, &TapToStart::OnTouched);
}

void TapToStart::OnDestroyed() {
    if (AppCore::IInputController* input = AppCore::InputController::Instance()) {
        input->OnMouseTouchedEvent.Unsubscribe(this, &TapToStart::OnTouched);
    }
}

void TapToStart::OnTouched(const AppCore::IMouseData&) {
    if (started_ || !IsActiveAndEnabled() || !target) return;
    if (const engine::ui::UiModule* ui = engine::ui::UiModule::Find(); ui && ui->PressTakenByControl())
        return;
    // Called as a scene control calls its binding: on the first of the target's components
    // that has the operation (a missing one is logged). Either way the tap is spent.
    started_ = true;
    engine::ui::EventBinding start;
    start.target = target;
    start.operation = operation;
    start.Invoke({});
    // Started by a press that may never become a click (the finger stays down to steer), so
    // the start screen leaves here rather than on its own button's click.
    if (auto* startScreen = engine::FindFirstActive<DaradEzivoduvora::UI::StartScreen>()) startScreen->Hide();
}

}  // namespace Velkar
