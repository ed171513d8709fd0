/*
 * Subscribes to the click event of the button on the same object and answers it with a haptic and
 * a sound.
 */
#include "gameplay/results/button_impact.h"

#include "appcore/audio/audio_clip_extensions.h"
#include "appcore/integrations/taptic_manager.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "gameplay/sfx/sfx_manager.h"

VELKAR_REFLECT(Velkar::ButtonImpact) {}

namespace Velkar {

void ButtonImpact::OnCreate() {
    auto* button = GetObject().GetComponent<engine::ui::Button>();
    if (!button) {
        // Without a button the component stays in place but never reacts; the path in the log
        // tells which object to look at.
        engine::log::Error("ButtonImpact on '{}': no button on its object", GetObject().Path());
        return;
    }
    button->OnClick.Subscribe(this, &ButtonImpact::Impact);
}

void ButtonImpact::Impact() {
    // The two services are checked separately, so a missing one does not silence the other.
    if (AppCore::TapticManager* taptic = AppCore::TapticManager::Instance())
        taptic->Call(AppCore::TapticType::ImpactLight);
    if (SFXManager* sfx = SFXManager::Instance.Get()) AudioClipExtensions::Play(sfx->ButtonClip, 1.0f, 1.0f);
}

}  // namespace Velkar
