#include "engine/ui/outline.h"

VELKAR_REFLECT(engine::ui::Outline) {
    type.Field<&Outline::effectDistance_>().Field<&Outline::effectColor_>();
}
