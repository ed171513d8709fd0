// engine::LooseVertex: one vertex of the loose triangles the UI and the text are drawn with,
// laid out exactly as the mesh program reads them (13 floats), so geometry built without GL
// goes to the GPU as it is. Loose triangles are unindexed and drawn with the identity model.
#pragma once

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace engine {

struct LooseVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 0.0f, -1.0f};
    Vec2 uv{0.0f};
    Color color;
    float glyph = 0.0f;  // 1: the glyph atlas gives the cover (letters); 0: the texture does
};

static_assert(sizeof(LooseVertex) == 13 * sizeof(float), "the GPU reads loose vertices as 13 packed floats");

}  // namespace engine
