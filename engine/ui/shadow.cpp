#include "engine/ui/shadow.h"

VELKAR_REFLECT(engine::ui::Shadow) {
    type.Field("effectDistance", &Shadow::effectDistance_).Field("effectColor", &Shadow::effectColor_);
}
