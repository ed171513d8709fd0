#include "engine/render/world_text.h"

namespace engine {

VELKAR_ENUM(engine::TextAlignment, {{"Left", engine::TextAlignment::Left},
                                    {"Center", engine::TextAlignment::Center},
                                    {"Right", engine::TextAlignment::Right}});

VELKAR_REFLECT(engine::WorldText) {
    type.Field("text", &WorldText::text_)
        .Field("color", &WorldText::color_)
        .Field("characterSize", &WorldText::characterSize_)
        .Field("alignment", &WorldText::alignment_);
}

}  // namespace engine
