#include "appcore/integrations/taptic_button.h"

#include "appcore/integrations/taptic_manager.h"

VELKAR_REFLECT(AppCore::TapticButton) {
    type.Field<&TapticButton::_tapticType>();
}

namespace AppCore {

void TapticButton::OnPointerClick(const engine::ui::PointerEventData&) {
    // Without a haptics service (the settings' option off) a click is silent.
    if (TapticManager* manager = TapticManager::Instance()) manager->Call(_tapticType);
}

}  // namespace AppCore
