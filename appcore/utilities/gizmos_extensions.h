// AppCore::GizmosExtensions: debug shapes for the scene editor's view. The game has no
// editor view, so in a running game (the only way this build runs) every call draws nothing
// and changes nothing; the calls exist so tools and components can keep their debug drawing
// in the code that owns it.
#pragma once

#include <optional>

#include "engine/core/color.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace AppCore {

class GizmosExtensions {
public:
    GizmosExtensions() = delete;

    // A solid sphere of diameter `size` / a solid cube of `size` at a world position.
    static void DrawSolidSphere(const engine::Vec3& position, float size, const engine::Color& color);
    static void DrawSolidCube(const engine::Vec3& position, const engine::Vec3& size,
                              const engine::Color& color,
                              const std::optional<engine::Quat>& rotation = std::nullopt);
    // Fitted to an object: at its position (plus a local offset), with its rotation and its
    // scale times `scaleFactor`.
    static void DrawSolidSphere(const engine::Object& node, const engine::Color& color,
                                const engine::Vec3& localOffset = engine::Vec3(0.0f),
                                float scaleFactor = 1.0f);
    static void DrawSolidCube(const engine::Object& node, const engine::Color& color,
                              const engine::Vec3& localOffset = engine::Vec3(0.0f), float scaleFactor = 1.0f);
};

}  // namespace AppCore
