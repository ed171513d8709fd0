// engine::ui::Image: a sprite (or a plain colour) filling its rectangle. A filled image shows
// only `fillAmount` (0..1) of itself, from `fillOrigin`: horizontally, vertically or radially.
#pragma once

#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image final : public Graphic {
    VELKAR_REFLECTED(Image);
    VELKAR_REFLECTED_BASE(Graphic);

public:
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    ImageType GetImageType() const { return imageType_; }
    void SetImageType(ImageType type) { imageType_ = type; }
    FillMethod Method() const { return fillMethod_; }
    // 0: from the left (or bottom, or the top for radial); 1: from the right (or top).
    int FillOrigin() const { return fillOrigin_; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount); }

private:
    std::shared_ptr<Sprite> sprite_;
    ImageType imageType_ = ImageType::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
};

}  // namespace engine::ui
