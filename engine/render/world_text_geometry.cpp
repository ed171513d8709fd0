/*
 * Turns a label into vertices: the text layout walks the glyphs in font pixels, while the
 * callbacks here choose where a line starts, scale each glyph and carry its corners through the
 * object's matrix. Vertices are appended, so one vector can collect several labels.
 */
#include "engine/render/world_text_geometry.h"

#include "engine/core/object.h"
#include "engine/render/text_layout.h"
#include "engine/render/world_text.h"

namespace engine {

void AppendWorldText(GlyphAtlas& atlas, const ui::Font& font, const WorldText& label,
                     std::vector<LooseVertex>& vertices) {
    // Glyphs come from the shared atlas at this size; the label scales them to its lines.
    constexpr float kPixels = 64.0f;
    // If the font's line height at 64 pixels is 80, a character size of 2 gives 2 / 80 = 0.025
    // units per pixel.
    const float scale = label.CharacterSize() / font.LineHeight(kPixels);
    const Mat4& model = label.GetObject().LocalToWorld();
    const Color& c = label.GetColor();
    const TextAlignment alignment = label.Alignment();
    LayOutText(
        atlas, font, label.Text(), kPixels, kPixels,
        // Centred on the object vertically, one line high per characterSize.
        [](float height) { return 0.5f * height; },
        [&](float width) {
            return alignment == TextAlignment::Left    ? 0.0f
                   : alignment == TextAlignment::Right ? -width
                                                       : -0.5f * width;
        },
        [&](const GlyphAtlas::Glyph& g, float pen, float baseline) {
            const float x0 = (pen + static_cast<float>(g.offsetX)) * scale;
            const float x1 = x0 + static_cast<float>(g.width) * scale;
            // Y grows upward, so the offset is subtracted: baseline 10 with offsetY -40 puts the
            // top edge at 50 before scaling.
            const float y1 = (baseline - static_cast<float>(g.offsetY)) * scale;
            const float y0 = y1 - static_cast<float>(g.height) * scale;
            GlyphQuad(
                g, {x0, y0}, {x1, y1}, [&](const Vec2& p) { return Vec3(model * Vec4(p, 0.0f, 1.0f)); },
                [&](const Vec3& p, const Vec2& uv) {
                    vertices.push_back({p, Vec3(0.0f, 0.0f, -1.0f), uv, c, 1.0f});
                });
        });
}

}  // namespace engine
