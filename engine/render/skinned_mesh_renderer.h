// engine::SkinnedMeshRenderer: draws a mesh deformed by bones: scene objects (usually the
// animated children of a character) whose world poses, against the mesh's bind poses, move
// the vertices they weigh on. Skinning runs on the CPU, so headless runs and tests see the
// same deformed shape the window draws.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer final : public Renderer {
    VELKAR_REFLECTED(SkinnedMeshRenderer);
    VELKAR_REFLECTED_BASE(Renderer);

public:
    // Bone i moves the vertices weighted to bone i; a missing bone holds its bind pose.
    std::vector<Ref<Object>> bones;

    bool IsSkinned() const override { return true; }

    // World-space positions and normals of the deformed mesh. Without bones or bone weights
    // the mesh follows this object as a rigid mesh would.
    void Skin(std::vector<Vec3>& positions, std::vector<Vec3>& normals) const;
};

}  // namespace engine
