#include "engine/ui/shadow.h"

VELKAR_REFLECT(engine::ui::Shadow) {
    type.Field<&Shadow::effectDistance_>().Field<&Shadow::effectColor_>();
}
