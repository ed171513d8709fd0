// engine::UiGeometry: the UI's draw list as loose triangles, built without GL so it can be
// tested headless; the GL renderer only uploads and draws it.
//
// - Images are quads over their rectangle, uv (0,0) at the bottom-left corner, sprite rows
//   from the top. A filled image shows `fillAmount` (clamped to 0..1) of itself: horizontal
//   fills grow from the left (origin 0) or the right (1), vertical ones from the bottom (0)
//   or the top (1); radial fills sweep clockwise from the top (origin 0), right (1), bottom
//   (2) or left (3) in up to 64 triangles fanned from the centre, each ray cut where it
//   leaves the rectangle. An empty fill draws nothing.
// - Texts are laid out in their font (text_layout.h), aligned in their rectangle, with
//   glyphs from the shared atlas at the size they are shown at.
// - Triangles in one space (world canvases, the screen) form one run while their images
//   share a sprite; letters join any run of their space.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/render/glyph_atlas.h"
#include "engine/render/loose_vertex.h"
#include "engine/ui/ui_module.h"

namespace engine {

class UiGeometry {
public:
    struct Run {
        bool world = false;
        bool image = false;                  // false: letters only so far
        std::shared_ptr<ui::Sprite> sprite;  // of the images; null draws them plain white
        std::size_t first = 0;               // vertex index
        std::size_t count = 0;
    };

    // Replaces what was built with the triangles of `items`, back to front. World-canvas items
    // are left out without `withWorld` (no camera to see them by); so are items with a
    // degenerate transform or a clear colour.
    void Build(const std::vector<ui::UiDrawItem>& items, GlyphAtlas& atlas, bool withWorld);

    const std::vector<LooseVertex>& Vertices() const { return vertices_; }
    const std::vector<Run>& Runs() const { return runs_; }
    // The items that were not left out (some of them may have drawn nothing: an empty fill).
    int ItemCount() const { return itemCount_; }

private:
    void BeginRun(bool world, bool image, const std::shared_ptr<ui::Sprite>& sprite);
    void AddVertex(const Vec3& position, const Vec2& uv, const Color& color, float glyph);
    void AddTriangle(const ui::UiDrawItem& item, const Vec2& a, const Vec2& b, const Vec2& c);
    void AddQuad(const ui::UiDrawItem& item, const Vec2& lo, const Vec2& hi);
    void AddImage(const ui::UiDrawItem& item);
    void AddRadialFill(const ui::UiDrawItem& item, float amount);
    void AddText(const ui::UiDrawItem& item, GlyphAtlas& atlas);

    std::vector<LooseVertex> vertices_;
    std::vector<Run> runs_;
    int itemCount_ = 0;
};

}  // namespace engine
