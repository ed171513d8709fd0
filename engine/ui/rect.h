// engine::ui::Rect: where a UI element sits inside its parent's rectangle. The anchors pick
// a point or a span of the parent (0..1 on each axis); the pivot is the element's own
// reference point (0..1 of its size); the anchored position moves the pivot away from the
// anchors' reference point; the size is the anchors' span plus the size delta. Units are
// canvas units (screen pixels divided by the canvas's scale factor). The object's local
// scale (x, y) and rotation (about z) apply around the pivot.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine::ui {

// A 2D affine map of canvas space: p' = linear * p + offset.
struct Affine2 {
    glm::mat2 linear{1.0f};
    Vec2 offset{0.0f};

    Vec2 Apply(const Vec2& p) const { return linear * p + offset; }
    Affine2 Then(const Affine2& inner) const {
        return {linear * inner.linear, linear * inner.offset + offset};
    }
    // Nullopt-free inverse; a degenerate map (zero scale) maps everything to the origin and
    // IsDegenerate says so.
    bool IsDegenerate() const { return std::abs(glm::determinant(linear)) < 1e-12f; }
    Vec2 Inverse(const Vec2& p) const { return glm::inverse(linear) * (p - offset); }
};

class Rect final : public Component {
    VELKAR_REFLECTED(Rect);

public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const { return anchoredPosition_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 value) { anchorMin_ = value; }
    void SetAnchorMax(Vec2 value) { anchorMax_ = value; }
    void SetPivot(Vec2 value) { pivot_ = value; }
    void SetAnchoredPosition(Vec2 value) { anchoredPosition_ = value; }
    void SetSizeDelta(Vec2 value) { sizeDelta_ = value; }

    // Size in canvas units inside a parent of the given size.
    Vec2 SizeIn(Vec2 parentSize) const { return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_; }
    // The last laid-out size (updated whenever the UI lays out or hit-tests).
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size);  // keeps the anchors; changes the size delta
    // The layout pass records what it computed.
    void SetLaidOut(Vec2 size, Vec2 parentSize) {
        size_ = size;
        parentSize_ = parentSize;
    }

private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{0.0f};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Vec2 size_{100.0f, 100.0f};
    Vec2 parentSize_{0.0f};
};

}  // namespace engine::ui
