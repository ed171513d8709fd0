/*
 * Toggle runs a three-step sequence: fade to clear, swap the sprite, fade back to opaque. OnCreate
 * takes the image's current sprite as the on sprite, so the image must already show it by then;
 * the off sprite comes from a reflected field.
 */
#include "ui/buttons/image_sprite_toggle.h"

#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "engine/tween/ui_tweens.h"
#include "ui/utilities/missing_reference.h"

VELKAR_REFLECT(DaradEzivoduvora::UI::ImageSpriteToggle) {
    type.Field<&ImageSpriteToggle::_offTogglSprite>()
        .Field<&ImageSpriteToggle::_transitionDuration>()
        .Field<&ImageSpriteToggle::_transitionEase>()
        .Operation("Toggle", &ImageSpriteToggle::Toggle);
}

namespace DaradEzivoduvora::UI {

void ImageSpriteToggle::OnCreate() {
    _image = engine::Ref<engine::ui::Image>(GetObject().GetComponent<engine::ui::Image>());
    if (_image) _onToggleSprite = _image->GetSprite();
}

void ImageSpriteToggle::Toggle(bool isOn) {
    std::shared_ptr<engine::ui::Sprite> target = isOn ? _onToggleSprite : _offTogglSprite;
    engine::ui::Image* image = _image.Get();
    if (!HasReference(image, *this, "_image")) return;
    engine::Ref<engine::ui::Image> imageRef = _image;
    auto fadeTo = [this, image](float alpha) {
        // Each fade gets half of _transitionDuration: the default 0.3 gives 0.15 s out and 0.15 s
        // in.
        return engine::tween::Fade(*image, alpha, _transitionDuration * 0.5f).SetEase(_transitionEase);
    };
    // A switch still running is left alone; the newer one takes over the image.
    _seq = engine::tween::NewSequence();
    _seq.BindTo(*image);
    _seq.Append(fadeTo(0.0f));
    // The swap waits for alpha 0, so the change of picture is not seen. It is skipped if the image
    // is gone by then.
    _seq.AppendCallback([imageRef, target] {
        if (imageRef) imageRef->SetSprite(target);
    });
    _seq.Append(fadeTo(1.0f));
}

void ImageSpriteToggle::OnDeactivated() {
    if (_seq.IsSet()) _seq.Kill(false);
}

}  // namespace DaradEzivoduvora::UI
