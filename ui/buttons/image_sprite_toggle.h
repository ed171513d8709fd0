// DaradEzivoduvora::UI::ImageSpriteToggle: an image that switches between its on sprite (the
// one it starts with) and an off sprite through a quick fade out and in.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"

namespace DaradEzivoduvora::UI {

class ImageSpriteToggle : public engine::Component {
    VELKAR_REFLECTED(ImageSpriteToggle);

public:
    // Fades out, swaps to the on or off sprite and fades in, even when it shows it already.
    void Toggle(bool isOn);

    void OnCreate() override;
    void OnDeactivated() override;

    const engine::Sequence& Switch() const { return _seq; }
    const std::shared_ptr<engine::ui::Sprite>& OnSprite() const { return _onToggleSprite; }
    const std::shared_ptr<engine::ui::Sprite>& OffSprite() const { return _offTogglSprite; }

private:
    std::shared_ptr<engine::ui::Sprite> _offTogglSprite;
    float _transitionDuration = 0.3f;  // seconds, fade out plus fade in
    engine::Ease _transitionEase = engine::Ease::OutQuad;
    engine::Ref<engine::ui::Image> _image;
    std::shared_ptr<engine::ui::Sprite> _onToggleSprite;
    engine::Sequence _seq;
};

}  // namespace DaradEzivoduvora::UI
