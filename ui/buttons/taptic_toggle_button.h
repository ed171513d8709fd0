// DaradEzivoduvora::UI::TapticToggleButton: the vibration switch of the settings panel (on
// means vibration enabled). Switching stores the setting; switching on gives a medium pulse.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/toggle.h"

namespace DaradEzivoduvora::UI {

class ImageSpriteToggle;

class TapticToggleButton : public engine::Component {
    VELKAR_REFLECTED(TapticToggleButton);

public:
    void OnCreate() override;
    void OnSceneStart() override;

private:
    void OnClick(bool enabled);
    void UpdateImage(bool enabled);

    engine::Ref<ImageSpriteToggle> _imageSpriteToggle;
    engine::Ref<engine::ui::Toggle> _toggle;
};

}  // namespace DaradEzivoduvora::UI
