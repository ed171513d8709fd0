// engine::AppendWorldText: a world text label's letters as loose triangles in world space,
// one line high per character size, centred on its object vertically.
#pragma once

#include <vector>

#include "engine/render/glyph_atlas.h"
#include "engine/render/loose_vertex.h"

namespace engine {

namespace ui {
class Font;
}
class WorldText;

void AppendWorldText(GlyphAtlas& atlas, const ui::Font& font, const WorldText& label,
                     std::vector<LooseVertex>& vertices);

}  // namespace engine
