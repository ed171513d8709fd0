#include "engine/ui/graphic.h"

VELKAR_REFLECT(engine::ui::Graphic) {
    type.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}
