// DaradEzivoduvora::UI::SoundToggleButton: the sound switch of the settings panel. It flips
// the master layer's mute (the toggle being on means muted) and shows the state with its
// sprite toggle: the on sprite stands for sound on.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/toggle.h"

namespace DaradEzivoduvora::UI {

class ImageSpriteToggle;

class SoundToggleButton : public engine::Component {
    VELKAR_REFLECTED(SoundToggleButton);

public:
    void OnCreate() override;
    void OnSceneStart() override;

private:
    // The toggle's new state is not used: a click always flips the stored mute.
    void OnClick(bool enabled);
    void UpdateImage(bool enabled);

    engine::Ref<ImageSpriteToggle> _imageSpriteToggle;
    engine::Ref<engine::ui::Toggle> _toggle;
};

}  // namespace DaradEzivoduvora::UI
