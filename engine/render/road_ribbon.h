// engine::RoadRibbon: the road surface as a mesh: a flat strip of a given width following a
// centre line, with its edges and underside as a slab of `thickness` below it so curves
// read as solid from the side. Submesh 0 is the driving surface (uvs: u across from 0 at the
// left edge to 1 at the right, v along in metres / uvLength), submesh 1 the sides and the
// underside.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class RoadRibbon {
public:
    struct Shape {
        float width = 4.0f;      // metres, edge to edge
        float thickness = 0.3f;  // metres below the surface; 0 for a bare strip
        float uvLength = 4.0f;   // metres of road per texture repeat
    };

    // Through the centre points in order (at least two distinct ones), in the road's local
    // space, with local +Y as up. Throws std::invalid_argument when there is no line.
    static std::shared_ptr<Mesh> FromPoints(const std::vector<Vec3>& centre, const Shape& shape);
    // Samples a curve given by its point at a normalized distance 0..1 along it, about every
    // `step` metres of its `length`.
    static std::shared_ptr<Mesh> FromCurve(const std::function<Vec3(float)>& pointAt, float length,
                                           const Shape& shape, float step = 0.5f);
};

}  // namespace engine
