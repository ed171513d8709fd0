// engine::GlRenderer: draws what the engine holds with OpenGL 3.3 core (or OpenGL ES 3.0:
// the shaders are written in the subset both compile): the sky and the ground behind
// everything, mesh renderers lit by one directional light with soft wrap-around shading,
// particle effects, and world text. Needs a current GL context while it lives.
//
// Batching: everything is drawn as instances of meshes. Renderers that share a mesh and a
// look (texture, shading, blending) go out in one instanced draw call whatever their colours
// (the colour travels per instance), so a track full of crystals, enemies or confetti costs
// a handful of calls. Transparent batches are drawn after the opaque ones, far to near.
//
// Its files, one concept each: this one (the frame, the sky, the pixels read back),
// internal/gl_shaders, internal/gl_resources (meshes, textures, the atlas and the loose
// triangle stream on the GPU), internal/gl_batches (mesh and particle batches) and
// internal/gl_overlays (world text and the UI, whose geometry ui_geometry builds without GL).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/frame_stats.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/loose_vertex.h"
#include "engine/render/ui_geometry.h"

namespace engine::ui {
class Sprite;
}

namespace engine {

class Asset;
class Mesh;
class Texture;
class Material;
class Camera;
class Renderer;
class WorldText;

class GlRenderer {
public:
    // Compiles the shaders for the current context; throws std::runtime_error with the
    // compiler's log when they do not build.
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the loaded scenes into the current framebuffer of `width` × `height` pixels.
    void DrawFrame(int width, int height);
    const FrameStats& Stats() const { return stats_; }
    // Whether the context is OpenGL ES (the shaders were built with the ES header).
    bool IsEs() const { return es_; }

    // The framebuffer's pixels, rows from the top, RGBA.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;

    // The light bounced up from the ground, for the hemisphere term of lit surfaces.
    static constexpr Color kGroundColor{0.55f, 0.80f, 0.45f, 1.0f};
    // Below the horizon where no ground covers it: the sea the level's land stands in.
    static constexpr Color kWaterColor{0.22f, 0.55f, 0.78f, 1.0f};
    // The distant hills drawn along the horizon (hazed toward the sky's horizon colour).
    static constexpr Color kHillColor{0.3f, 0.55f, 0.45f, 1.0f};

private:
    struct GpuMesh;
    struct GpuTexture;
    struct Batch;
    struct Instance {
        Mat4 model;
        Color color;
    };

    GpuMesh& Upload(const std::shared_ptr<Mesh>& mesh);
    unsigned TextureOf(const std::shared_ptr<Texture>& texture);
    unsigned TextureOf(const std::shared_ptr<ui::Sprite>& sprite);
    // The GL texture made for `asset`, or null when there is none yet (or it was made for an
    // asset that is gone and happened to live at the same address).
    GpuTexture* CachedTexture(const std::shared_ptr<const Asset>& asset);
    GpuTexture& NewTexture(const std::shared_ptr<const Asset>& asset);
    void Collect(const Camera& camera);
    void DrawSky(const Camera* camera);
    void DrawBatches(std::vector<Batch>& batches, bool transparent);
    // Draws the labels Collect found.
    void DrawText();
    // The UI's draw list: world canvases in the scene, then screen canvases over everything.
    void DrawUi(const Mat4* viewProjection, int width, int height);
    unsigned AtlasTexture();
    // The glyph atlas on texture unit 1, where the mesh program reads letters' cover.
    void BindAtlas();
    // Uploads loose triangles into the text buffer and binds it for drawing with the mesh
    // program.
    void StreamVertices(const std::vector<LooseVertex>& vertices);
    // Gives back the GL meshes and textures whose assets are gone.
    void ForgetDeadAssets();

    bool es_ = false;
    unsigned program_ = 0;
    unsigned skyProgram_ = 0;
    unsigned skyVao_ = 0;
    unsigned instanceBuffer_ = 0;
    unsigned textVao_ = 0;
    unsigned textBuffer_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned particleTexture_ = 0;
    std::unordered_map<std::string, int> uniforms_;
    int Uniform(const char* name);

    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    // By the asset's address; each entry also holds the asset weakly, which tells a live asset
    // from a new one that reuses a freed one's address.
    std::unordered_map<const Asset*, std::unique_ptr<GpuTexture>> textures_;
    std::vector<Batch> opaque_;
    std::vector<Batch> transparent_;
    std::vector<Instance> instanceData_;
    // The world text labels to draw this frame, found by Collect's walk over the scene.
    std::vector<const WorldText*> texts_;
    // Skinned renderers deform into meshes of their own, copied from their mesh as it was
    // (its version) and kept while the renderer lives.
    struct SkinnedCopy {
        Ref<Renderer> owner;
        std::weak_ptr<const Mesh> source;
        unsigned sourceVersion = 0;
        std::shared_ptr<Mesh> deformed;
    };
    std::unordered_map<const Renderer*, SkinnedCopy> skinned_;
    std::shared_ptr<Mesh> quad_;
    GlyphAtlas atlas_;
    UiGeometry uiGeometry_;
    unsigned atlasTexture_ = 0;
    FrameStats stats_;
    std::int64_t frame_ = 0;
    // The world's fog for this frame (start, full, metres); screen canvases are never fogged.
    Vec2 fogRange_{1e9f, 2e9f};
};

}  // namespace engine
