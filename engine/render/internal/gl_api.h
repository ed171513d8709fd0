// The OpenGL entry points the renderer calls. It keeps to what OpenGL 3.3 core and OpenGL ES
// 3.0 share, so the same calls build against the desktop headers and, in the browser build,
// against the ES 3.0 headers that WebGL 2 implements. Private to the renderer.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif
