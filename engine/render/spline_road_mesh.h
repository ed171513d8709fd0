// engine::SplineRoadMesh: makes the road of a SplineShape visible: builds a road ribbon
// along the shape's curve (in the shape object's local space) and gives it to the
// MeshRenderer on the same object, adding one if there is none. It builds again when the
// curve's points change. Physics can take the same mesh for the road's surface collider.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/render/mesh.h"

namespace engine {

class SplineRoadMesh final : public Component {
    VELKAR_REFLECTED(SplineRoadMesh);

public:
    float width = 4.0f;      // metres, edge to edge
    float thickness = 0.4f;  // metres below the surface
    float uvLength = 4.0f;   // metres of road per texture repeat
    float step = 0.5f;       // metres between samples of the curve

    // The ribbon, built on first use; null while the shape has too few points for a road.
    std::shared_ptr<Mesh> GetMesh();
    void Rebuild();

    void OnCreate() override;
    void OnAfterFrame() override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<Vec3> builtFrom_;
    bool builtClosed_ = false;
    bool built_ = false;
};

}  // namespace engine
