/*
 * Describes a world label's text, colour, line height and alignment to the reflection system by
 * member pointer, and pairs each alignment with its name.
 */
#include "engine/render/world_text.h"

namespace engine {

VELKAR_ENUM(engine::TextAlignment, {{"Left", engine::TextAlignment::Left},
                                    {"Center", engine::TextAlignment::Center},
                                    {"Right", engine::TextAlignment::Right}});

VELKAR_REFLECT(engine::WorldText) {
    type.Field<&WorldText::text_>()
        .Field<&WorldText::color_>()
        .Field<&WorldText::characterSize_>()
        .Field<&WorldText::alignment_>();
}

}  // namespace engine
