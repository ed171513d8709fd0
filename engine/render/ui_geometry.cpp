/*
 * Converts UI draw items into one vertex list plus runs that say which stretch of it shares a
 * space and sprite. Build walks the items in order; AddImage and AddText each open or extend a run
 * through BeginRun, then emit triangles whose corners pass through Place. AddVertex counts into
 * the last run, so BeginRun has to come before any vertex. Because only the last run can grow,
 * runs stay contiguous and keep the draw order.
 */
#include "engine/render/ui_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/text_layout.h"

namespace engine {

namespace {

// A point of an item's surface (screen pixels, or canvas units of a world canvas) where it is
// drawn.
Vec3 Place(const ui::UiDrawItem& item, const Vec2& local) {
    // The item's own transform applies first; world canvases then take the surface point through
    // their matrix, while screen items stay at z = 0.
    const Vec2 surface = item.transform.Apply(local);
    if (!item.worldSpace) return Vec3(surface, 0.0f);
    return Vec3(item.surfaceToWorld * Vec4(surface, 0.0f, 1.0f));
}

// Local rectangle corner -> uv, sprite rows from the top.
Vec2 UvOf(const ui::UiDrawItem& item, const Vec2& local) {
    // The floor avoids dividing by zero for a rectangle with no width or height.
    const Vec2 size = glm::max(item.max - item.min, Vec2(1e-6f));
    const Vec2 t = (local - item.min) / size;
    return Vec2(t.x, 1.0f - t.y);
}

}  // namespace

void UiGeometry::Build(const std::vector<ui::UiDrawItem>& items, GlyphAtlas& atlas, bool withWorld) {
    vertices_.clear();
    runs_.clear();
    itemCount_ = 0;
    for (const ui::UiDrawItem& item : items) {
        // Both skips come before the count, so ItemCount leaves these items out.
        if (item.worldSpace && !withWorld) continue;
        if (item.transform.IsDegenerate() || item.color.a <= 0.0f) continue;
        ++itemCount_;
        if (item.kind == ui::UiDrawItem::Kind::Image) {
            AddImage(item);
        } else {
            AddText(item, atlas);
        }
    }
}

// Letters join whatever run is last in their space, but an image needs the same sprite or a run
// that has no image yet. On one canvas, text, image A, text, image B gives two runs: the first
// three items together, then B.
void UiGeometry::BeginRun(bool world, bool image, const std::shared_ptr<ui::Sprite>& sprite) {
    if (!runs_.empty() && runs_.back().world == world) {
        Run& run = runs_.back();
        if (!image || (run.image && run.sprite == sprite)) return;
        // A run of letters only can still adopt a sprite, since its vertices carry glyph 1 and
        // image vertices carry 0.
        if (!run.image) {
            run.image = true;
            run.sprite = sprite;
            return;
        }
    }
    runs_.push_back({world, image, image ? sprite : nullptr, vertices_.size(), 0});
}

void UiGeometry::AddVertex(const Vec3& position, const Vec2& uv, const Color& color, float glyph) {
    vertices_.push_back({position, Vec3(0.0f, 0.0f, -1.0f), uv, color, glyph});
    ++runs_.back().count;
}

void UiGeometry::AddTriangle(const ui::UiDrawItem& item, const Vec2& a, const Vec2& b, const Vec2& c) {
    for (const Vec2* p : {&a, &b, &c})
        AddVertex(Place(item, *p), UvOf(item, *p), item.color, 0.0f);
}

// Both triangles share the lo-hi diagonal and wind the same way, clockwise with y up.
void UiGeometry::AddQuad(const ui::UiDrawItem& item, const Vec2& lo, const Vec2& hi) {
    AddTriangle(item, lo, {lo.x, hi.y}, hi);
    AddTriangle(item, lo, hi, {hi.x, lo.y});
}

void UiGeometry::AddImage(const ui::UiDrawItem& item) {
    // The run opens before the fill is examined, so an empty fill can leave a run whose count is
    // 0.
    BeginRun(item.worldSpace, true, item.sprite);
    const float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (item.imageType != ui::ImageType::Filled || amount >= 1.0f) {
        AddQuad(item, item.min, item.max);
    } else if (amount <= 0.0f) {
        return;
    } else if (item.fillMethod == ui::FillMethod::Horizontal) {
        // The uvs still come from the whole rectangle, so a fill crops the picture instead of
        // squeezing it. At width 200 and amount 0.25, w is 50, and origin 1 shows u from 0.75 to
        // 1.
        const float w = (item.max.x - item.min.x) * amount;
        if (item.fillOrigin == 1) {
            AddQuad(item, {item.max.x - w, item.min.y}, item.max);
        } else {
            AddQuad(item, item.min, {item.min.x + w, item.max.y});
        }
    } else if (item.fillMethod == ui::FillMethod::Vertical) {
        const float h = (item.max.y - item.min.y) * amount;
        if (item.fillOrigin == 1) {
            AddQuad(item, {item.min.x, item.max.y - h}, item.max);
        } else {
            AddQuad(item, item.min, {item.max.x, item.min.y + h});
        }
    } else {
        AddRadialFill(item, amount);
    }
}

void UiGeometry::AddRadialFill(const ui::UiDrawItem& item, float amount) {
    const Vec2 centre = 0.5f * (item.min + item.max);
    const Vec2 half = 0.5f * (item.max - item.min);
    // Origins 0, 1, 2 and 3 give 90, 0, -90 and -180 degrees: top, right, bottom, left.
    const float start = glm::radians(90.0f - 90.0f * static_cast<float>(item.fillOrigin % 4));
    auto edge = [&](float angle) {
        const Vec2 d(std::cos(angle), std::sin(angle));
        // Distance along the ray to a vertical side, or a huge value when the ray runs parallel to
        // it, so the minimum picks the side hit first. With half size (50, 20) at 45 degrees, tx
        // is about 70.7 and ty 28.3, which ends the ray at (20, 20) from the centre.
        const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
        const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
        return centre + d * std::min(tx, ty);
    };
    // A quarter fill takes 16 triangles, and a tiny one still gets 1.
    const int steps = std::max(1, static_cast<int>(std::ceil(64.0f * amount)));
    const float sweep = -2.0f * 3.14159265f * amount;  // clockwise
    for (int i = 0; i < steps; ++i) {
        // Angles come from the index, not a running sum, so each triangle's end ray is exactly the
        // next one's start.
        const float a0 = start + sweep * static_cast<float>(i) / steps;
        const float a1 = start + sweep * static_cast<float>(i + 1) / steps;
        AddTriangle(item, centre, edge(a0), edge(a1));
    }
}

void UiGeometry::AddText(const ui::UiDrawItem& item, GlyphAtlas& atlas) {
    // Returns before BeginRun, so text that cannot be drawn opens no run.
    if (item.text.empty() || !item.font || item.fontSize <= 0.0f) return;
    BeginRun(item.worldSpace, false, nullptr);
    // Pixels per canvas unit where it is shown: the screen's for screen canvases; world
    // canvases get the font size itself in pixels, which reads well at game distances.
    const float ppu = item.worldSpace ? 1.0f : std::sqrt(std::fabs(glm::determinant(item.transform.linear)));
    // The determinant is an area scale, so its root is the length scale: a canvas drawn at twice
    // its size has determinant 4, and font size 20 asks for 40 pixels.
    const float pixelSize = item.fontSize * std::max(ppu, 1e-3f);
    // Uses the size the atlas really renders at, which keeps letters at the item's font size: 20
    // units over 40 atlas pixels is 0.5 units per pixel.
    const float toLocal = item.fontSize / static_cast<float>(GlyphAtlas::PixelSizeFor(pixelSize));
    const int align = static_cast<int>(item.alignment);
    // Relies on the enum listing columns within rows: value 5 gives column 2 and row 1, middle
    // right.
    const int column = align % 3;  // 0 left, 1 centre, 2 right
    const int row = align / 3;     // 0 top, 1 middle, 2 bottom
    LayOutText(
        atlas, *item.font, item.text, item.fontSize, pixelSize,
        [&](float height) {
            // Returns the top edge of the text block. In a rectangle from y 0 to 100 with 40 of
            // text, the rows start at 100, 70 and 40.
            return row == 0   ? item.max.y
                   : row == 1 ? 0.5f * (item.min.y + item.max.y) + 0.5f * height
                              : item.min.y + height;
        },
        [&](float width) {
            return column == 0   ? item.min.x
                   : column == 1 ? 0.5f * (item.min.x + item.max.x) - 0.5f * width
                                 : item.max.x - width;
        },
        [&](const GlyphAtlas::Glyph& g, float pen, float baseline) {
            // Glyph offsets run downwards from the baseline while y runs up, hence the
            // subtraction. With offsetY -30, height 32 and toLocal 0.5, the box spans baseline - 1
            // to baseline + 15.
            const Vec2 lo(pen + static_cast<float>(g.offsetX) * toLocal,
                          baseline - static_cast<float>(g.offsetY + g.height) * toLocal);
            const Vec2 hi(lo.x + static_cast<float>(g.width) * toLocal,
                          baseline - static_cast<float>(g.offsetY) * toLocal);
            GlyphQuad(
                g, lo, hi, [&](const Vec2& p) { return Place(item, p); },
                [&](const Vec3& p, const Vec2& uv) { AddVertex(p, uv, item.color, 1.0f); });
        });
}

}  // namespace engine
