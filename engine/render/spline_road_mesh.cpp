/*
 * Turns the spline on the same object into a road mesh and hands it to the MeshRenderer. Rebuild
 * records the points and closed flag it used, and OnAfterFrame compares them with the spline's
 * current ones to decide whether to build again.
 */
#include "engine/render/spline_road_mesh.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/road_ribbon.h"
#include "engine/spline/spline_shape.h"

namespace engine {

VELKAR_REFLECT(engine::SplineRoadMesh) {
    type.Field<&SplineRoadMesh::width>()
        .Field<&SplineRoadMesh::thickness>()
        .Field<&SplineRoadMesh::uvLength>()
        .Field<&SplineRoadMesh::step>();
}

void SplineRoadMesh::OnCreate() {
    Rebuild();
}

void SplineRoadMesh::OnAfterFrame() {
    const SplineShape* shape = GetComponent<SplineShape>();
    // Only the curve is compared, so after changing width, thickness, uvLength or step, call
    // Rebuild yourself.
    if (shape && (shape->Points() != builtFrom_ || shape->Closed() != builtClosed_)) Rebuild();
}

std::shared_ptr<Mesh> SplineRoadMesh::GetMesh() {
    if (!built_) Rebuild();
    return mesh_;
}

void SplineRoadMesh::Rebuild() {
    // Set before anything can fail, so GetMesh does not retry a failed build on each call.
    built_ = true;
    mesh_.reset();
    const SplineShape* shape = GetComponent<SplineShape>();
    if (!shape) {
        log::Warning("SplineRoadMesh on '{}' has no SplineShape on its object", GetObject().Path());
        return;
    }
    // Recorded even when no road results, or OnAfterFrame would rebuild and warn every frame.
    builtFrom_ = shape->Points();
    builtClosed_ = shape->Closed();
    if (builtFrom_.size() >= 2) {
        RoadRibbon::Shape ribbon{width, thickness, uvLength};
        try {
            mesh_ = RoadRibbon::FromCurve([shape](float t) { return shape->PointAt(t, true); },
                                          shape->Length(), ribbon, step);
        } catch (const std::invalid_argument& error) {
            log::Warning("SplineRoadMesh on '{}': {}", GetObject().Path(), error.what());
        }
    }
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = &GetObject().AddComponent<MeshRenderer>();
    // A null mesh is passed on too, replacing the previous road when the curve becomes too short.
    renderer->SetMesh(mesh_);
}

}  // namespace engine
