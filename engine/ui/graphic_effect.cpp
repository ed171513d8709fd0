/*
 * Registers the distance and colour that effects share; subclasses supply the directions.
 */
#include "engine/ui/graphic_effect.h"

VELKAR_REFLECT(engine::ui::GraphicEffect) {
    type.Field<&GraphicEffect::effectDistance_>().Field<&GraphicEffect::effectColor_>();
}
