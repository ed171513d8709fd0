// The GL renderer's shader programs, compiled for the current context. They use only what
// GLSL 3.30 core and GLSL ES 3.00 share; the version line is chosen for the context. Each
// throws std::runtime_error with the compiler's log when it does not build. Private to the
// renderer.
#pragma once

#include "engine/render/internal/gl_resources.h"

namespace engine::gl_detail {

// Meshes (lit or unlit, instanced), loose triangles (UI and text), fog.
GLuint LinkMeshProgram(bool es);
// The sky and the ground behind everything: one triangle over the screen.
GLuint LinkSkyProgram(bool es);

}  // namespace engine::gl_detail
