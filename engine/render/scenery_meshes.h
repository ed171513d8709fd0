// The low-poly shapes that dress the land beside the roads: trees, pines, bushes, rocks and
// fence pieces. Each is one mesh of one submesh coloured per vertex (bark, leaves, stone), so
// a level's hundreds of pieces of one kind draw with a single white material in one instanced
// call. Facets are flat: each triangle has its own vertices and its face's normal, which
// reads as cut, toy-like shapes under the directional light. Every shape stands on y = 0,
// about one metre across at scale 1.
#pragma once

#include <memory>
#include <string>

#include "engine/render/mesh.h"

namespace engine {

class SceneryMeshes {
public:
    static std::shared_ptr<Mesh> Tree();   // a round crown on a short trunk, about 2.6 m tall
    static std::shared_ptr<Mesh> Pine();   // three stacked cones on a trunk, about 3.2 m tall
    static std::shared_ptr<Mesh> Bush();   // three overlapping leafy balls, about 0.8 m tall
    static std::shared_ptr<Mesh> Rock();   // a squat, irregular stone, about 0.6 m tall
    static std::shared_ptr<Mesh> Fence();  // two posts and two rails, 2 m along X

    // By name ("Tree", "Pine", ...); null when the name is unknown.
    static std::shared_ptr<Mesh> ByName(const std::string& name);
};

}  // namespace engine
