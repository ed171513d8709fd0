/*
 * Applies position changes through one read-change-write helper: each setter or mover passes it a
 * lambda that touches only its own coordinates, so the others are written back as they were read.
 * The hierarchy helpers stand apart from this and only follow parent or child links.
 */
#include "appcore/utilities/transform_extensions.h"

namespace AppCore {
namespace {

// Works on a local copy, so nothing reaches the object until SetPosition writes all three
// coordinates together.
template <class F>
void ChangePosition(engine::Object& node, F&& change) {
    engine::Vec3 position = node.Position();
    change(position);
    node.SetPosition(position);
}

}  // namespace

// An object without a parent is its own root.
engine::Object& TransformExtensions::GetRoot(engine::Object& node) {
    engine::Object* at = &node;
    while (at->Parent())
        at = at->Parent();
    return *at;
}

// The result is a snapshot of pointers; children added later do not appear in it.
std::vector<engine::Object*> TransformExtensions::GetChildren(const engine::Object& node) {
    std::vector<engine::Object*> children;
    children.reserve(static_cast<std::size_t>(node.ChildCount()));
    for (int i = 0; i < node.ChildCount(); ++i)
        children.push_back(&node.Child(i));
    return children;
}

void TransformExtensions::SetX(engine::Object& node, float value) {
    ChangePosition(node, [&](engine::Vec3& p) { p.x = value; });
}
void TransformExtensions::SetY(engine::Object& node, float value) {
    ChangePosition(node, [&](engine::Vec3& p) { p.y = value; });
}
void TransformExtensions::SetZ(engine::Object& node, float value) {
    ChangePosition(node, [&](engine::Vec3& p) { p.z = value; });
}
// Moving (1, 5, 0) by 2 gives (3, 5, 0).
void TransformExtensions::MoveX(engine::Object& node, float delta) {
    ChangePosition(node, [&](engine::Vec3& p) { p.x += delta; });
}
void TransformExtensions::MoveY(engine::Object& node, float delta) {
    ChangePosition(node, [&](engine::Vec3& p) { p.y += delta; });
}
void TransformExtensions::MoveZ(engine::Object& node, float delta) {
    ChangePosition(node, [&](engine::Vec3& p) { p.z += delta; });
}
void TransformExtensions::SetXY(engine::Object& node, engine::Vec2 xy) {
    ChangePosition(node, [&](engine::Vec3& p) {
        p.x = xy.x;
        p.y = xy.y;
    });
}
void TransformExtensions::MoveXY(engine::Object& node, engine::Vec2 xy) {
    ChangePosition(node, [&](engine::Vec3& p) {
        p.x += xy.x;
        p.y += xy.y;
    });
}

}  // namespace AppCore
