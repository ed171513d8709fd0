// engine::SphereCollider: a sphere of `radius`, scaled by the largest axis of its object's
// world scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
    VELKAR_REFLECTED(SphereCollider);
    VELKAR_REFLECTED_BASE(Collider);

public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    Shape Describe() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
