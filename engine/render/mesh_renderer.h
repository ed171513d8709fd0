// engine::MeshRenderer: draws a rigid mesh at its object's world pose.
#pragma once

#include "engine/render/renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
    VELKAR_REFLECTED(MeshRenderer);
    VELKAR_REFLECTED_BASE(Renderer);

public:
    bool IsSkinned() const override { return false; }
};

}  // namespace engine
