#include "engine/ui/outline.h"

VELKAR_REFLECT(engine::ui::Outline) {
    type.Field("effectDistance", &Outline::effectDistance_).Field("effectColor", &Outline::effectColor_);
}
