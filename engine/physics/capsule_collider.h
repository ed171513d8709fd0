// engine::CapsuleCollider: a capsule along `direction` (0 = X, 1 = Y, 2 = Z) of `height`
// from end to end (never less than its diameter) and `radius`.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    VELKAR_REFLECTED(CapsuleCollider);
    VELKAR_REFLECTED_BASE(Collider);

public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int axis);
    Shape Describe() const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
