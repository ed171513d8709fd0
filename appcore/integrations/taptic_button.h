// AppCore::TapticButton: a UI control that plays its haptic type when the pointer clicks it.
#pragma once

#include "appcore/integrations/taptic_type.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/ui/pointer_handlers.h"

namespace AppCore {

class TapticButton final : public engine::Component, public engine::ui::PointerClickHandler {
    VELKAR_REFLECTED(TapticButton);

public:
    void OnPointerClick(const engine::ui::PointerEventData& data) override;

private:
    TapticType _tapticType = TapticType::Selection;
};

}  // namespace AppCore
