// What the GL renderer's files share: the GL declarations, the vertex attribute layout of
// meshes and loose triangles, and the GPU copies of meshes and textures. Private to the
// renderer: nothing outside engine/render includes GL.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/gl_renderer.h"
#include "engine/render/internal/gl_api.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

namespace gl_detail {

// Attribute locations shared by every mesh and the loose triangles.
enum : GLuint {
    kPosition = 0,
    kNormal = 1,
    kUv = 2,
    kColor = 3,
    kModel = 4,  // four columns: 4..7
    kTint = 8,
    kGlyph = 9,  // loose triangles only: 1 where the glyph atlas gives the cover
};

constexpr int kVertexFloats = 12;  // position 3, normal 3, uv 2, colour 4

// A fog range no distance reaches.
inline const Vec2 kNoFog{1e9f, 2e9f};

// A texture of RGBA8 (uploaded premultiplied) or single-channel pixels, bound on the active
// unit; `smooth` filters with mipmaps, `repeat` wraps.
GLuint MakeTexture(int width, int height, const void* pixels, GLenum format, bool smooth, bool repeat);

}  // namespace gl_detail

struct GlRenderer::GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    unsigned version = ~0u;
    std::weak_ptr<Mesh> owner;
    std::vector<SubMesh> submeshes;
    ~GpuMesh() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

struct GlRenderer::GpuTexture {
    GLuint id = 0;
    std::weak_ptr<const Asset> owner;
    // Sampling as made (textures may change theirs after the first upload).
    bool smooth = true;
    bool repeat = false;
    ~GpuTexture() { glDeleteTextures(1, &id); }
};

struct GlRenderer::Batch {
    GpuMesh* mesh = nullptr;
    int submesh = 0;
    GLuint texture = 0;
    bool lit = true;
    BlendMode blend = BlendMode::Opaque;
    bool cull = true;
    float distance = 0.0f;  // of the nearest instance, for drawing transparent ones far to near
    std::vector<Instance> instances;
};

}  // namespace engine
