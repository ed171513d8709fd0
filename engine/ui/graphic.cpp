/*
 * Registers a graphic's colour and raycast flag with the reflection system.
 */
#include "engine/ui/graphic.h"

VELKAR_REFLECT(engine::ui::Graphic) {
    type.Field<&Graphic::color_>().Field<&Graphic::raycastTarget_>();
}
