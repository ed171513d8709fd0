#include "engine/render/gl_renderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/particle_module.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/world_text.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_module.h"

namespace engine {
namespace {

// Attribute locations shared by every mesh and the text.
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
constexpr int kLooseFloats = 13;   // the same and the glyph flag (text and UI triangles)

// A fog range no distance reaches.
const Vec2 kNoFog{1e9f, 2e9f};

// The shaders use only what GLSL 3.30 core and GLSL ES 3.00 share; the version line is
// chosen for the context.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
layout(location = 8) in vec4 aTint;
layout(location = 9) in float aGlyph;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out float vGlyph;
void main() {
    vGlyph = aGlyph;
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vUv = aUv;
    vColor = aColor * aTint;
    gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in float vGlyph;
uniform sampler2D uTexture;
uniform sampler2D uGlyphs;  // one channel of cover, no mipmaps
uniform int uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    // Colour textures are stored premultiplied so filtering and mipmaps never pull in the
    // colour of transparent texels; the blend state wants straight alpha back.
    if (texel.a > 0.0) texel.rgb /= texel.a;
    // Letters and images share a draw call: a letter's triangles take their cover from the
    // glyph atlas (explicit level: this branch may differ between neighbouring triangles).
    if (vGlyph > 0.5) texel = vec4(1.0, 1.0, 1.0, textureLod(uGlyphs, vUv, 0.0).r);
    vec4 base = texel * vColor;
    vec3 color = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        // Wrapped diffuse keeps the far side of a shape soft instead of black.
        float wrap = clamp(dot(n, -uLightDirection) * 0.5 + 0.5, 0.0, 1.0);
        vec3 hemisphere = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
        vec3 toEye = normalize(uCameraPosition - vWorld);
        float rim = pow(1.0 - clamp(dot(n, toEye), 0.0, 1.0), 3.0);
        vec3 ambient = uAmbient * 0.95 * mix(vec3(1.0), hemisphere * 1.3, 0.2);
        color = base.rgb * (ambient + uLightColor * (wrap * wrap) * 0.7) + rim * 0.15 * uSkyColor;
    }
    float distance = length(uCameraPosition - vWorld);
    float fog = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog * fog), base.a);
}
)";

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uHorizonColor;
uniform vec3 uTopColor;
uniform vec3 uGroundColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    float up = direction.y;
    vec3 color = up >= 0.0 ? mix(uHorizonColor, uTopColor, pow(clamp(up, 0.0, 1.0), 0.6))
                           : mix(uHorizonColor, uGroundColor, clamp(-up * 6.0, 0.0, 1.0));
    fragColor = vec4(color, 1.0);
}
)";

std::string Header(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

GLuint Compile(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader did not compile: " + log);
    }
    return shader;
}

GLuint Link(bool es, const char* vertex, const char* fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, Header(es) + vertex);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, Header(es) + fragment);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shader program did not link: ") + log);
    }
    return program;
}

// Colour images (straight RGBA8, as decoded) go up premultiplied: a texel's colour counts in
// proportion to its cover when the GPU filters, so a sprite's clear surroundings (stored as
// transparent black) cannot darken or tint its edges. The mesh shader divides it back out.
std::vector<std::uint8_t> Premultiplied(int width, int height, const std::uint8_t* rgba) {
    std::vector<std::uint8_t> out(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < out.size(); i += 4) {
        const unsigned a = out[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            out[i + c] = static_cast<std::uint8_t>((out[i + c] * a + 127) / 255);
    }
    return out;
}

GLuint MakeTexture(int width, int height, const void* pixels, GLenum format, bool smooth, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    std::vector<std::uint8_t> premultiplied;
    if (format == GL_RGBA) {
        premultiplied = Premultiplied(width, height, static_cast<const std::uint8_t*>(pixels));
        pixels = premultiplied.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// Objects active in the loaded scenes and the surviving one, parents before children.
template <class F>
void ForEachActiveObject(F&& visit) {
    Engine& engine = Engine::Current();
    std::vector<Object*> stack;
    auto walk = [&](Scene& scene) {
        for (int i = scene.RootCount() - 1; i >= 0; --i)
            stack.push_back(&scene.Root(i));
        while (!stack.empty()) {
            Object* object = stack.back();
            stack.pop_back();
            if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
            visit(*object);
            for (int i = object->ChildCount() - 1; i >= 0; --i)
                stack.push_back(&object->Child(i));
        }
    };
    for (Scene* scene : engine.LoadedScenes())
        walk(*scene);
    walk(engine.SurvivingScene());
}

// Lays `text` out in `font` at `size` and calls `letter(glyph, pen, baseline)` for each letter
// that has a picture: lines ('\n' breaks them) a line height apart, the first line's top at
// `top(height of all lines)`, each line's pen starting at `lineStart(its width)`, kerned to
// the next letter. The pictures come from `atlas` at `atlasPixels`. World text and UI labels
// both lay out through here, so they break, align and kern alike.
template <class Top, class LineStart, class Letter>
void LayOutText(GlyphAtlas& atlas, const ui::Font& font, std::string_view text, float size, float atlasPixels,
                Top&& top, LineStart&& lineStart, Letter&& letter) {
    std::vector<std::vector<std::uint32_t>> lines(1);
    for (std::uint32_t cp : ui::Font::Decode(text)) {
        if (cp == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(cp);
        }
    }
    const float lineHeight = font.LineHeight(size);
    const float ascent = font.Ascent(size);
    const float firstTop = top(lineHeight * static_cast<float>(lines.size()));
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::vector<std::uint32_t>& line = lines[l];
        auto advance = [&](std::size_t i) {
            return font.Advance(line[i], i + 1 < line.size() ? line[i + 1] : 0, size);
        };
        float width = 0.0f;
        for (std::size_t i = 0; i < line.size(); ++i)
            width += advance(i);
        float pen = lineStart(width);
        const float baseline = firstTop - ascent - lineHeight * static_cast<float>(l);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const GlyphAtlas::Glyph& g = atlas.Get(font, line[i], atlasPixels);
            if (g.width > 0 && g.height > 0) letter(g, pen, baseline);
            pen += advance(i);
        }
    }
}

// The two triangles of a letter's box from `lo` to `hi` (y up): each corner goes through
// `point` once, then `vertex(point, atlas uv)` six times; the atlas's rows run down.
template <class Point, class Vertex>
void GlyphQuad(const GlyphAtlas::Glyph& g, const Vec2& lo, const Vec2& hi, Point&& point, Vertex&& vertex) {
    const Vec3 corners[4] = {point(lo), point(Vec2(lo.x, hi.y)), point(hi), point(Vec2(hi.x, lo.y))};
    const Vec2 uvs[4] = {
        {g.uvMin.x, g.uvMax.y}, {g.uvMin.x, g.uvMin.y}, {g.uvMax.x, g.uvMin.y}, {g.uvMax.x, g.uvMax.y}};
    for (int k : {0, 1, 2, 0, 2, 3})
        vertex(corners[k], uvs[k]);
}

}  // namespace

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

GlRenderer::GlRenderer() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) throw std::runtime_error("no OpenGL context is current");
    es_ = std::strstr(version, "OpenGL ES") != nullptr;
    program_ = Link(es_, kMeshVertex, kMeshFragment);
    try {
        skyProgram_ = Link(es_, kSkyVertex, kSkyFragment);
    } catch (...) {
        glDeleteProgram(program_);
        throw;
    }
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &textVao_);
    glGenBuffers(1, &textBuffer_);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = MakeTexture(1, 1, white, GL_RGBA, false, true);
    // Meshes never read the glyph atlas: their VAOs leave the flag to this constant.
    glVertexAttrib1f(kGlyph, 0.0f);
    // A soft round spark: white, its alpha falling off toward the rim.
    constexpr int kSpark = 64;
    std::vector<std::uint8_t> spark(kSpark * kSpark * 4, 255);
    for (int y = 0; y < kSpark; ++y) {
        for (int x = 0; x < kSpark; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSpark * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSpark * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((1.0f - r) / 0.45f, 0.0f, 1.0f);
            spark[static_cast<std::size_t>((y * kSpark + x) * 4 + 3)] =
                static_cast<std::uint8_t>(a * a * 255.0f);
        }
    }
    particleTexture_ = MakeTexture(kSpark, kSpark, spark.data(), GL_RGBA, true, false);

    // The particle square faces -Z, toward a camera looking along +Z.
    quad_ = std::make_shared<Mesh>();
    quad_->positions = {{-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}};
    quad_->normals.assign(4, Vec3(0.0f, 0.0f, -1.0f));
    quad_->uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    quad_->indices = {0, 1, 2, 0, 2, 3};
    quad_->Finish();
}

GlRenderer::~GlRenderer() {
    meshes_.clear();
    textures_.clear();
    glDeleteProgram(program_);
    glDeleteProgram(skyProgram_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &textVao_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &textBuffer_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteTextures(1, &particleTexture_);
    glDeleteTextures(1, &atlasTexture_);
}

int GlRenderer::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, location);
    return location;
}

GlRenderer::GpuMesh& GlRenderer::Upload(const std::shared_ptr<Mesh>& mesh) {
    std::unique_ptr<GpuMesh>& slot = meshes_[mesh.get()];
    // A freed mesh's address may come back for a new one: the owner tells them apart.
    if (slot && slot->owner.lock() != mesh) slot.reset();
    if (slot && slot->version == mesh->Version()) return *slot;
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        const GLsizei stride = kVertexFloats * sizeof(float);
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(kNormal);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(8 * sizeof(float)));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint column = 0; column < 5; ++column) {
            glEnableVertexAttribArray(kModel + column);
            glVertexAttribDivisor(kModel + column, 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
        slot->owner = mesh;
    }
    std::vector<float> vertices;
    vertices.reserve(mesh->positions.size() * kVertexFloats);
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        const Vec3& p = mesh->positions[i];
        const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : kUp;
        const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0.0f);
        const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    glBindVertexArray(slot->vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    slot->submeshes.clear();
    for (int s = 0; s < mesh->SubMeshCount(); ++s)
        slot->submeshes.push_back(mesh->GetSubMesh(s));
    slot->version = mesh->Version();
    return *slot;
}

GlRenderer::GpuTexture* GlRenderer::CachedTexture(const std::shared_ptr<const Asset>& asset) {
    auto it = textures_.find(asset.get());
    if (it == textures_.end()) return nullptr;
    if (it->second->owner.lock() == asset) return it->second.get();
    textures_.erase(it);
    return nullptr;
}

GlRenderer::GpuTexture& GlRenderer::NewTexture(const std::shared_ptr<const Asset>& asset) {
    std::unique_ptr<GpuTexture>& slot = textures_[asset.get()];
    slot = std::make_unique<GpuTexture>();
    slot->owner = asset;
    return *slot;
}

unsigned GlRenderer::TextureOf(const std::shared_ptr<ui::Sprite>& sprite) {
    if (!sprite) return whiteTexture_;
    if (GpuTexture* cached = CachedTexture(sprite)) return cached->id;
    GpuTexture& made = NewTexture(sprite);
    made.id = MakeTexture(sprite->Width(), sprite->Height(), sprite->Pixels().data(), GL_RGBA, true, false);
    return made.id;
}

unsigned GlRenderer::TextureOf(const std::shared_ptr<Texture>& texture) {
    if (!texture) return whiteTexture_;
    GpuTexture* cached = CachedTexture(texture);
    if (cached && cached->smooth == texture->smooth && cached->repeat == texture->repeat) return cached->id;
    GpuTexture& made = NewTexture(texture);
    made.smooth = texture->smooth;
    made.repeat = texture->repeat;
    made.id = MakeTexture(texture->Width(), texture->Height(), texture->Pixels().data(), GL_RGBA,
                          texture->smooth, texture->repeat);
    return made.id;
}

void GlRenderer::ForgetDeadAssets() {
    // Skinned renderers that are gone give back their deformed meshes (swept just below).
    std::erase_if(skinned_, [](const auto& entry) { return !entry.second.owner; });
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        it = it->second->owner.expired() ? meshes_.erase(it) : std::next(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second->owner.expired() ? textures_.erase(it) : std::next(it);
    }
}

void GlRenderer::Collect(const Camera& camera) {
    opaque_.clear();
    transparent_.clear();
    texts_.clear();
    using Key = std::tuple<const GpuMesh*, int, GLuint, bool, BlendMode, bool>;
    std::map<Key, std::size_t> opaqueIndex;
    std::map<Key, std::size_t> transparentIndex;
    const Vec3 eye = camera.GetObject().Position();

    auto add = [&](const std::shared_ptr<Mesh>& mesh, int submesh, const Material& material, bool cull,
                   const Instance& instance, GLuint textureOverride) {
        GpuMesh& gpu = Upload(mesh);
        const GLuint texture = textureOverride ? textureOverride : TextureOf(material.GetTexture());
        const bool lit = material.GetShading() == Shading::Lit;
        const BlendMode blend = material.Blend();
        const Key key{&gpu, submesh, texture, lit, blend, cull};
        const bool see = blend != BlendMode::Opaque || instance.color.a < 0.999f;
        auto& index = see ? transparentIndex : opaqueIndex;
        auto& list = see ? transparent_ : opaque_;
        auto [it, fresh] = index.emplace(key, list.size());
        if (fresh) {
            Batch batch;
            batch.mesh = &gpu;
            batch.submesh = submesh;
            batch.texture = texture;
            batch.lit = lit;
            batch.blend = blend == BlendMode::Opaque ? BlendMode::Transparent : blend;
            if (!see) batch.blend = BlendMode::Opaque;
            batch.cull = cull;
            batch.distance = 1e30f;
            list.push_back(std::move(batch));
        }
        Batch& batch = list[it->second];
        batch.distance = std::min(batch.distance, glm::distance(eye, Vec3(instance.model[3])));
        batch.instances.push_back(instance);
    };

    std::vector<Vec3> positions, normals;
    ForEachActiveObject([&](Object& object) {
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            if (const auto* label = dynamic_cast<const WorldText*>(&component)) {
                if (label->IsActiveAndEnabled() && !label->Text().empty()) texts_.push_back(label);
                continue;
            }
            auto* renderer = dynamic_cast<Renderer*>(&component);
            if (!renderer || !renderer->IsActiveAndEnabled() || !renderer->visible || !renderer->GetMesh())
                continue;
            std::shared_ptr<Mesh> mesh = renderer->GetMesh();
            Mat4 model = object.LocalToWorld();
            if (renderer->IsSkinned()) {
                auto& skinned = static_cast<SkinnedMeshRenderer&>(*renderer);
                SkinnedCopy& copy = skinned_[renderer];
                // A new renderer at a freed one's address, a new mesh or a changed one: copy again.
                if (!copy.owner || copy.source.lock() != mesh || copy.sourceVersion != mesh->Version()) {
                    copy = {Ref<Renderer>(renderer), mesh, mesh->Version(), std::make_shared<Mesh>(*mesh)};
                }
                skinned.Skin(positions, normals);
                copy.deformed->positions = positions;
                copy.deformed->normals = normals;
                copy.deformed->Finish();
                mesh = copy.deformed;
                model = Mat4(1.0f);
            }
            for (int s = 0; s < mesh->SubMeshCount(); ++s) {
                const Material& material = *renderer->DrawMaterial(s);
                add(mesh, s, material, true, {model, material.GetColor()}, 0);
            }
        }
    });

    // Particles: camera-facing squares of the soft spark (or the effect's texture), or the
    // effect's mesh.
    if (ParticleModule* module = ParticleModule::Current()) {
        const glm::mat3 facing = glm::mat3_cast(camera.GetObject().Rotation());
        for (const auto& ref : module->Effects()) {
            ParticleEffect* effect = ref.Get();
            if (!effect || !effect->IsActiveAndEnabled() || effect->ParticleCount() == 0) continue;
            static const std::shared_ptr<Material> kSpark = [] {
                auto spark = std::make_shared<Material>(Color::White(), Shading::Unlit);
                spark->SetBlend(BlendMode::Transparent);
                return spark;
            }();
            const Material& material = effect->material ? *effect->material : *kSpark;
            const bool billboard = !effect->mesh;
            const std::shared_ptr<Mesh>& mesh = billboard ? quad_ : effect->mesh;
            const GLuint texture = billboard && !material.GetTexture() ? particleTexture_ : 0;
            for (const Particle& particle : effect->Particles()) {
                const float size = effect->SizeOf(particle);
                const Vec3 at = effect->WorldPosition(particle);
                Mat4 model(1.0f);
                if (billboard) {
                    const glm::mat3 spin = glm::mat3_cast(AngleAxis(particle.rotation, kForward));
                    model = Mat4(facing * spin * size);
                } else {
                    model = glm::mat4_cast(AngleAxis(particle.rotation, Vec3(1.0f, 1.0f, 0.3f))) *
                            glm::scale(Mat4(1.0f), Vec3(size));
                }
                model[3] = Vec4(at, 1.0f);
                add(mesh, 0, material, !billboard, {model, material.GetColor() * effect->ColorOf(particle)},
                    texture);
                ++stats_.particles;
            }
        }
    }
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Batch& a, const Batch& b) { return a.distance > b.distance; });
}

void GlRenderer::DrawSky(const Camera* camera) {
    if (!camera) return;
    glUseProgram(skyProgram_);
    const Mat4 inverse = glm::inverse(camera->ProjectionMatrix() * camera->ViewMatrix());
    glUniformMatrix4fv(glGetUniformLocation(skyProgram_, "uInverseViewProjection"), 1, GL_FALSE,
                       &inverse[0][0]);
    const Vec3 eye = camera->GetObject().Position();
    glUniform3fv(glGetUniformLocation(skyProgram_, "uCameraPosition"), 1, &eye[0]);
    const Vec3 horizon = Rgb(camera->skyHorizonColor), top = Rgb(camera->skyTopColor),
               ground = Rgb(kGroundColor);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uHorizonColor"), 1, &horizon[0]);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uTopColor"), 1, &top[0]);
    glUniform3fv(glGetUniformLocation(skyProgram_, "uGroundColor"), 1, &ground[0]);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    ++stats_.triangles;
}

void GlRenderer::DrawBatches(std::vector<Batch>& batches, bool transparent) {
    if (batches.empty()) return;
    // Every instance of every batch goes up in one buffer; each batch points into it.
    instanceData_.clear();
    std::vector<std::size_t> offsets;
    for (const Batch& batch : batches) {
        offsets.push_back(instanceData_.size());
        instanceData_.insert(instanceData_.end(), batch.instances.begin(), batch.instances.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(Instance)),
                 instanceData_.data(), GL_STREAM_DRAW);
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const Batch& batch = batches[b];
        const SubMesh& sub = batch.mesh->submeshes[static_cast<std::size_t>(batch.submesh)];
        if (sub.indexCount == 0) continue;
        glBindVertexArray(batch.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const std::size_t base = offsets[b] * sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(kModel + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(base + column * sizeof(Vec4)));
        }
        glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, color)));
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glUniform1i(Uniform("uLit"), batch.lit ? 1 : 0);
        if (batch.cull) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        if (batch.blend == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            if (batch.blend == BlendMode::Additive) {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            } else {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        const auto count = static_cast<GLsizei>(batch.instances.size());
        glDrawElementsInstanced(
            GL_TRIANGLES, sub.indexCount, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::size_t>(sub.firstIndex) * sizeof(std::uint32_t)), count);
        ++stats_.drawCalls;
        ++stats_.batches;
        stats_.instances += count;
        stats_.triangles += sub.indexCount / 3 * count;
    }
}

void GlRenderer::DrawText() {
    std::vector<float> vertices;
    const ui::Font* font = nullptr;
    // Glyphs come from the shared atlas at this size; the label scales them to its lines.
    constexpr float kPixels = 64.0f;
    for (const WorldText* label : texts_) {
        if (!font) font = ui::Font::Default().get();
        const float scale = label->CharacterSize() / font->LineHeight(kPixels);
        const Mat4& model = label->GetObject().LocalToWorld();
        const Color& c = label->GetColor();
        const TextAlignment alignment = label->Alignment();
        LayOutText(
            atlas_, *font, label->Text(), kPixels, kPixels,
            // Centred on the object vertically, one line high per characterSize.
            [](float height) { return 0.5f * height; },
            [&](float width) {
                return alignment == TextAlignment::Left    ? 0.0f
                       : alignment == TextAlignment::Right ? -width
                                                           : -0.5f * width;
            },
            [&](const GlyphAtlas::Glyph& g, float pen, float baseline) {
                const float x0 = (pen + static_cast<float>(g.offsetX)) * scale;
                const float x1 = x0 + static_cast<float>(g.width) * scale;
                const float y1 = (baseline - static_cast<float>(g.offsetY)) * scale;
                const float y0 = y1 - static_cast<float>(g.height) * scale;
                GlyphQuad(
                    g, {x0, y0}, {x1, y1}, [&](const Vec2& p) { return Vec3(model * Vec4(p, 0.0f, 1.0f)); },
                    [&](const Vec3& p, const Vec2& uv) {
                        vertices.insert(vertices.end(), {p.x, p.y, p.z, 0.0f, 0.0f, -1.0f, uv.x, uv.y, c.r,
                                                         c.g, c.b, c.a, 1.0f});
                    });
            });
        ++stats_.textLabels;
    }
    if (vertices.empty()) return;
    StreamVertices(vertices);
    BindAtlas();
    glUniform1i(Uniform("uLit"), 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size() / kLooseFloats));
    ++stats_.drawCalls;
    stats_.triangles += static_cast<int>(vertices.size() / kLooseFloats / 3);
}

void GlRenderer::StreamVertices(const std::vector<float>& vertices) {
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = kLooseFloats * sizeof(float);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
    glEnableVertexAttribArray(kGlyph);
    glVertexAttribPointer(kGlyph, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12 * sizeof(float)));
    // No instance arrays here: the model is the identity and the tint white.
    for (GLuint column = 0; column < 4; ++column) {
        const Vec4 identity = Mat4(1.0f)[static_cast<int>(column)];
        glVertexAttrib4f(kModel + column, identity.x, identity.y, identity.z, identity.w);
    }
    glVertexAttrib4f(kTint, 1.0f, 1.0f, 1.0f, 1.0f);
}

void GlRenderer::BindAtlas() {
    const GLuint atlas = AtlasTexture();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glActiveTexture(GL_TEXTURE0);
}

unsigned GlRenderer::AtlasTexture() {
    if (!atlasTexture_) {
        atlasTexture_ =
            MakeTexture(atlas_.Size(), atlas_.Size(), atlas_.Pixels().data(), GL_RED, false, false);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        atlas_.MarkUploaded();
    } else if (atlas_.Dirty()) {
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas_.Size(), atlas_.Size(), GL_RED, GL_UNSIGNED_BYTE,
                        atlas_.Pixels().data());
        atlas_.MarkUploaded();
    }
    return atlasTexture_;
}

void GlRenderer::DrawUi(const Mat4* viewProjection, int width, int height) {
    ui::UiModule* module = ui::UiModule::Find();
    if (!module) return;
    const std::vector<ui::UiDrawItem> items = module->BuildDrawList();
    if (items.empty()) return;

    // Runs of triangles in one space go out in one draw call while their images share a
    // texture; letters (from the atlas, bound beside it) join any run.
    struct Run {
        bool world = false;
        GLuint texture = 0;     // 0: letters only so far
        std::size_t first = 0;  // vertex index
        std::size_t count = 0;
    };
    std::vector<float> vertices;
    std::vector<Run> runs;
    auto begin = [&](bool world, GLuint texture) {
        if (!runs.empty() && runs.back().world == world) {
            Run& run = runs.back();
            if (texture == 0 || run.texture == texture) return;
            if (run.texture == 0) {
                run.texture = texture;
                return;
            }
        }
        runs.push_back({world, texture, vertices.size() / kLooseFloats, 0});
    };
    float glyph = 0.0f;  // of the vertices being written
    // A point of an item's surface (screen pixels, or canvas units of a world canvas) where it
    // is drawn.
    auto place = [](const ui::UiDrawItem& item, const Vec2& local) {
        const Vec2 surface = item.transform.Apply(local);
        if (!item.worldSpace) return Vec3(surface, 0.0f);
        return Vec3(item.surfaceToWorld * Vec4(surface, 0.0f, 1.0f));
    };
    auto vertex = [&](const Vec3& p, const Vec2& uv, const Color& c) {
        vertices.insert(vertices.end(),
                        {p.x, p.y, p.z, 0.0f, 0.0f, -1.0f, uv.x, uv.y, c.r, c.g, c.b, c.a, glyph});
        ++runs.back().count;
    };
    // Local rectangle corner -> uv, sprite rows from the top.
    auto uvOf = [](const ui::UiDrawItem& item, const Vec2& local) {
        const Vec2 size = glm::max(item.max - item.min, Vec2(1e-6f));
        const Vec2 t = (local - item.min) / size;
        return Vec2(t.x, 1.0f - t.y);
    };
    auto triangle = [&](const ui::UiDrawItem& item, const Vec2& a, const Vec2& b, const Vec2& c) {
        for (const Vec2* p : {&a, &b, &c})
            vertex(place(item, *p), uvOf(item, *p), item.color);
    };
    auto quad = [&](const ui::UiDrawItem& item, Vec2 lo, Vec2 hi) {
        triangle(item, lo, {lo.x, hi.y}, hi);
        triangle(item, lo, hi, {hi.x, lo.y});
    };

    for (const ui::UiDrawItem& item : items) {
        if (item.worldSpace && !viewProjection) continue;
        if (item.transform.IsDegenerate() || item.color.a <= 0.0f) continue;
        ++stats_.uiItems;
        if (item.kind == ui::UiDrawItem::Kind::Image) {
            begin(item.worldSpace, TextureOf(item.sprite));
            glyph = 0.0f;
            const float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
            if (item.imageType != ui::ImageType::Filled || amount >= 1.0f) {
                quad(item, item.min, item.max);
            } else if (amount <= 0.0f) {
                continue;
            } else if (item.fillMethod == ui::FillMethod::Horizontal) {
                const float w = (item.max.x - item.min.x) * amount;
                if (item.fillOrigin == 1) {
                    quad(item, {item.max.x - w, item.min.y}, item.max);
                } else {
                    quad(item, item.min, {item.min.x + w, item.max.y});
                }
            } else if (item.fillMethod == ui::FillMethod::Vertical) {
                const float h = (item.max.y - item.min.y) * amount;
                if (item.fillOrigin == 1) {
                    quad(item, {item.min.x, item.max.y - h}, item.max);
                } else {
                    quad(item, item.min, {item.max.x, item.min.y + h});
                }
            } else {
                // Radial: a clockwise sweep from the origin's side (top, right, bottom, left),
                // each ray cut where it leaves the rectangle.
                const Vec2 centre = 0.5f * (item.min + item.max);
                const Vec2 half = 0.5f * (item.max - item.min);
                const float start = glm::radians(90.0f - 90.0f * static_cast<float>(item.fillOrigin % 4));
                auto edge = [&](float angle) {
                    const Vec2 d(std::cos(angle), std::sin(angle));
                    const float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
                    const float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
                    return centre + d * std::min(tx, ty);
                };
                const int steps = std::max(1, static_cast<int>(std::ceil(64.0f * amount)));
                const float sweep = -2.0f * 3.14159265f * amount;  // clockwise
                for (int i = 0; i < steps; ++i) {
                    const float a0 = start + sweep * static_cast<float>(i) / steps;
                    const float a1 = start + sweep * static_cast<float>(i + 1) / steps;
                    triangle(item, centre, edge(a0), edge(a1));
                }
            }
        } else {
            if (item.text.empty() || !item.font || item.fontSize <= 0.0f) continue;
            begin(item.worldSpace, 0);
            glyph = 1.0f;
            const ui::Font& font = *item.font;
            // Pixels per canvas unit where it is shown: the screen's for screen canvases; world
            // canvases get the font size itself in pixels, which reads well at game distances.
            const float ppu =
                item.worldSpace ? 1.0f : std::sqrt(std::fabs(glm::determinant(item.transform.linear)));
            const float pixelSize = item.fontSize * std::max(ppu, 1e-3f);
            const float toLocal = item.fontSize / static_cast<float>(GlyphAtlas::PixelSizeFor(pixelSize));
            const int align = static_cast<int>(item.alignment);
            const int column = align % 3;  // 0 left, 1 centre, 2 right
            const int row = align / 3;     // 0 top, 1 middle, 2 bottom
            LayOutText(
                atlas_, font, item.text, item.fontSize, pixelSize,
                [&](float height) {
                    return row == 0   ? item.max.y
                           : row == 1 ? 0.5f * (item.min.y + item.max.y) + 0.5f * height
                                      : item.min.y + height;
                },
                [&](float width) {
                    return column == 0   ? item.min.x
                           : column == 1 ? 0.5f * (item.min.x + item.max.x) - 0.5f * width
                                         : item.max.x - width;
                },
                [&](const GlyphAtlas::Glyph& g, float pen, float baseline) {
                    const Vec2 lo(pen + static_cast<float>(g.offsetX) * toLocal,
                                  baseline - static_cast<float>(g.offsetY + g.height) * toLocal);
                    const Vec2 hi(lo.x + static_cast<float>(g.width) * toLocal,
                                  baseline - static_cast<float>(g.offsetY) * toLocal);
                    GlyphQuad(
                        g, lo, hi, [&](const Vec2& p) { return place(item, p); },
                        [&](const Vec3& p, const Vec2& uv) { vertex(p, uv, item.color); });
                });
        }
    }
    if (vertices.empty()) return;

    StreamVertices(vertices);
    glUniform1i(Uniform("uLit"), 0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    const Mat4 screen =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    BindAtlas();
    bool worldState = true;
    auto useSpace = [&](bool world) {
        if (world == worldState) return;
        worldState = world;
        const Mat4& matrix = world ? *viewProjection : screen;
        glUniformMatrix4fv(Uniform("uViewProjection"), 1, GL_FALSE, &matrix[0][0]);
        // Fog is distance from the camera; a screen canvas's positions are pixels, not metres,
        // and fogging them would turn every HUD colour into the sky's.
        glUniform2fv(Uniform("uFogRange"), 1, world ? &fogRange_[0] : &kNoFog[0]);
        if (world) {
            glEnable(GL_DEPTH_TEST);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
    };
    worldState = !runs.front().world;
    // World canvases first, in the scene; then the screen's, in their order.
    for (bool world : {true, false}) {
        for (const Run& run : runs) {
            if (run.world != world || run.count == 0) continue;
            useSpace(world);
            glBindTexture(GL_TEXTURE_2D, run.texture ? run.texture : whiteTexture_);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
            ++stats_.drawCalls;
            stats_.triangles += static_cast<int>(run.count / 3);
        }
    }
    glUniform2fv(Uniform("uFogRange"), 1, &fogRange_[0]);
    glEnable(GL_DEPTH_TEST);
    if (viewProjection) glUniformMatrix4fv(Uniform("uViewProjection"), 1, GL_FALSE, &(*viewProjection)[0][0]);
}

void GlRenderer::DrawFrame(int width, int height) {
    stats_ = FrameStats{};
    ++frame_;
    if (frame_ % 120 == 0) ForgetDeadAssets();

    glViewport(0, 0, width, height);
    Camera* camera = Camera::Main();
    const Color clear = camera ? camera->skyHorizonColor : Color{0.74f, 0.90f, 1.0f, 1.0f};
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera) {
        // Without a camera there is no world to see, but the screen's UI still shows.
        glUseProgram(program_);
        glUniform1i(Uniform("uTexture"), 0);
        glUniform1i(Uniform("uGlyphs"), 1);
        glActiveTexture(GL_TEXTURE0);
        fogRange_ = kNoFog;
        glUniform2fv(Uniform("uFogRange"), 1, &fogRange_[0]);
        DrawUi(nullptr, width, height);
        glBindVertexArray(0);
        return;
    }

    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const Mat4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
    DrawSky(camera);

    Collect(*camera);

    glUseProgram(program_);
    glUniformMatrix4fv(Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    glUniform1i(Uniform("uTexture"), 0);
    glUniform1i(Uniform("uGlyphs"), 1);
    glActiveTexture(GL_TEXTURE0);
    const DirectionalLight* light = DirectionalLight::Main();
    const Vec3 direction = light ? light->Direction() : glm::normalize(Vec3(-0.35f, -0.8f, 0.5f));
    const Vec3 lightColor = light ? Rgb(light->color) * light->intensity : Vec3(1.0f);
    const Vec3 ambient = light ? Rgb(light->ambientColor) : Vec3(0.55f, 0.58f, 0.66f);
    glUniform3fv(Uniform("uLightDirection"), 1, &direction[0]);
    glUniform3fv(Uniform("uLightColor"), 1, &lightColor[0]);
    glUniform3fv(Uniform("uAmbient"), 1, &ambient[0]);
    const Vec3 sky = Rgb(camera->skyTopColor), ground = Rgb(kGroundColor), fog = Rgb(camera->skyHorizonColor);
    glUniform3fv(Uniform("uSkyColor"), 1, &sky[0]);
    glUniform3fv(Uniform("uGroundColor"), 1, &ground[0]);
    glUniform3fv(Uniform("uFogColor"), 1, &fog[0]);
    const Vec3 eye = camera->GetObject().Position();
    glUniform3fv(Uniform("uCameraPosition"), 1, &eye[0]);
    const float farPlane = camera->farClipPlane;
    fogRange_ = Vec2(std::min(80.0f, farPlane * 0.5f), std::min(300.0f, farPlane));
    glUniform2fv(Uniform("uFogRange"), 1, &fogRange_[0]);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    DrawBatches(opaque_, false);
    DrawBatches(transparent_, true);
    DrawText();
    DrawUi(&viewProjection, width, height);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> line(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = &pixels[static_cast<std::size_t>(y) * row];
        std::uint8_t* bottom = &pixels[static_cast<std::size_t>(height - 1 - y) * row];
        std::memcpy(line.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, line.data(), row);
    }
    return pixels;
}

}  // namespace engine
