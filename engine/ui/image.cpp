/*
 * Gives the image enums' values their names and registers the image's own fields for reflection.
 */
#include "engine/ui/image.h"

VELKAR_ENUM(engine::ui::ImageType,
            {{"Simple", engine::ui::ImageType::Simple}, {"Filled", engine::ui::ImageType::Filled}});
VELKAR_ENUM(engine::ui::FillMethod, {{"Horizontal", engine::ui::FillMethod::Horizontal},
                                     {"Vertical", engine::ui::FillMethod::Vertical},
                                     {"Radial360", engine::ui::FillMethod::Radial360}});

// Colour and raycast flag are left to the base, Graphic. The fields are bound directly, so
// SetFillAmount's 0..1 clamp is not involved here.
VELKAR_REFLECT(engine::ui::Image) {
    type.Field<&Image::sprite_>()
        .Field<&Image::imageType_>()
        .Field<&Image::fillMethod_>()
        .Field<&Image::fillOrigin_>()
        .Field<&Image::fillAmount_>();
}
