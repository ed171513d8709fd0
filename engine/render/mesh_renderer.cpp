/*
 * Registers MeshRenderer for reflection, adding no fields of its own.
 */
#include "engine/render/mesh_renderer.h"

namespace engine {

VELKAR_REFLECT(engine::MeshRenderer) {}

}  // namespace engine
