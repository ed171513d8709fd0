// What one drawn frame cost: the figures the renderer counts for benchmarks and tuning.
#pragma once

namespace engine {

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;  // meshes and particles drawn, counting each copy in a batch
    int batches = 0;    // groups of instances that shared one draw call
    int textLabels = 0;
    int particles = 0;
    int uiItems = 0;  // images and texts of the canvases
};

}  // namespace engine
