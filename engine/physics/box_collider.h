// engine::BoxCollider: an axis-aligned box in its object's frame, `size` edge lengths.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
    VELKAR_REFLECTED(BoxCollider);
    VELKAR_REFLECTED_BASE(Collider);

public:
    const Vec3& Size() const { return size_; }
    void SetSize(const Vec3& size);
    Shape Describe() const override;

private:
    Vec3 size_{1.0f};
};

}  // namespace engine
