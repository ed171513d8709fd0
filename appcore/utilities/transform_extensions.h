// AppCore::TransformExtensions: hierarchy walks and single-axis changes of a scene object's
// world position.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace AppCore {

class TransformExtensions {
public:
    TransformExtensions() = delete;

    // Follows the parents up to the object without one.
    static engine::Object& GetRoot(engine::Object& node);
    // The direct children, in order.
    static std::vector<engine::Object*> GetChildren(const engine::Object& node);

    // One or two world coordinates set or moved; the others are kept.
    static void SetX(engine::Object& node, float value);
    static void SetY(engine::Object& node, float value);
    static void SetZ(engine::Object& node, float value);
    static void MoveX(engine::Object& node, float delta);
    static void MoveY(engine::Object& node, float delta);
    static void MoveZ(engine::Object& node, float delta);
    static void SetXY(engine::Object& node, engine::Vec2 xy);
    static void MoveXY(engine::Object& node, engine::Vec2 xy);

    // The T of every object below `object`, inactive ones included, each child after all of
    // its descendants (post-order) and siblings in order; with includingParent the object's
    // own T comes first. An object counts with its first component of type T.
    template <class T>
    static std::vector<T*> GetComponentsInChildrenRecursively(const engine::Object& object,
                                                              bool includingParent) {
        std::vector<T*> found;
        if (includingParent) {
            if (T* own = object.GetComponent<T>()) found.push_back(own);
        }
        CollectBelow(object, found);
        return found;
    }

private:
    template <class T>
    static void CollectBelow(const engine::Object& object, std::vector<T*>& found) {
        for (int i = 0; i < object.ChildCount(); ++i) {
            const engine::Object& child = object.Child(i);
            if (child.IsDestroyed()) continue;
            T* own = child.GetComponent<T>();
            CollectBelow(child, found);
            if (own) found.push_back(own);
        }
    }
};

}  // namespace AppCore
