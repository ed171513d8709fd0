// The GL renderer's GPU resources: meshes and textures uploaded from their assets (and given
// back when the assets are gone), the glyph atlas, and the stream of loose triangles.
#include <cstddef>

#include "engine/render/internal/gl_resources.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace engine {

using namespace gl_detail;

namespace {

// Colour images (straight RGBA8, as decoded) go up premultiplied: a texel's colour counts in
// proportion to its cover when the GPU filters, so a sprite's clear surroundings (stored as
// transparent black) cannot darken or tint its edges. The mesh shader divides it back out.
std::vector<std::uint8_t> Premultiplied(int width, int height, const std::uint8_t* rgba) {
    // Works on a copy, so the asset's own pixels stay straight.
    std::vector<std::uint8_t> out(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < out.size(); i += 4) {
        const unsigned a = out[i + 3];
        // Adding 127 rounds to the nearest value instead of down: 200 at alpha 128 is 25600, plus
        // 127 and divided by 255 gives 100. Alpha 255 leaves a colour unchanged and alpha 0 clears
        // it.
        for (std::size_t c = 0; c < 3; ++c)
            out[i + c] = static_cast<std::uint8_t>((out[i + c] * a + 127) / 255);
    }
    return out;
}

}  // namespace

namespace gl_detail {

// The caller owns the returned id and has to delete it. For GL_RGBA the pixels must be a readable
// block of width * height * 4 bytes, since they are copied before the upload.
GLuint MakeTexture(int width, int height, const void* pixels, GLenum format, bool smooth, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are packed without padding. GL's default alignment of 4 would misread a single-channel
    // image 5 pixels wide, expecting 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    // Declared outside the branch because pixels may point into it until glTexImage2D has read it.
    std::vector<std::uint8_t> premultiplied;
    if (format == GL_RGBA) {
        premultiplied = Premultiplied(width, height, static_cast<const std::uint8_t*>(pixels));
        pixels = premultiplied.data();
    }
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    if (smooth) glGenerateMipmap(GL_TEXTURE_2D);
    // The default minifying filter expects mipmaps, and a texture without them would then be
    // incomplete, so the plain case must ask for a filter that uses level 0 alone.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

}  // namespace gl_detail

// Returns the GPU copy of a mesh, current with its version. An unchanged mesh returns early, a
// changed one refills its buffers, and a new one first gets its vertex array and buffers. Batches
// may keep the address, because the map holds the copy through a pointer and does not move it.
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
        // The vertex array remembers this layout together with the buffer, so it is set up once;
        // later versions only replace the buffer's contents.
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
        // Five locations, the four model columns and then the tint, advance once per instance.
        // Their pointers are left to DrawBatches, which knows where each batch starts.
        for (GLuint column = 0; column < 5; ++column) {
            glEnableVertexAttribArray(kModel + column);
            glVertexAttribDivisor(kModel + column, 1);
        }
        // The index buffer binding belongs to the vertex array, so it must be made while this one
        // is bound; drawing then needs only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
        // The reference is weak, so the cache does not keep a mesh alive, and ForgetDeadAssets can
        // tell when it is gone.
        slot->owner = mesh;
    }
    std::vector<float> vertices;
    vertices.reserve(mesh->positions.size() * kVertexFloats);
    for (std::size_t i = 0; i < mesh->positions.size(); ++i) {
        const Vec3& p = mesh->positions[i];
        // Normals, uvs and colours may be shorter than the positions. The missing ones become up,
        // zero and white, and white leaves the tint as it is.
        const Vec3 n = i < mesh->normals.size() ? mesh->normals[i] : kUp;
        const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0.0f);
        const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::White();
        // The order must match the attribute offsets above: position at float 0, normal at 3, uv
        // at 6, colour at 8, twelve in all.
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
    }
    // Binding the vertex array also brings back its index buffer; without it the index upload
    // below would go into whichever vertex array was bound last.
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

// Finds the texture made for exactly this asset. An entry left by a dead asset at the same address
// is erased, which deletes its GL texture, and counts as not found.
GlRenderer::GpuTexture* GlRenderer::CachedTexture(const std::shared_ptr<const Asset>& asset) {
    auto it = textures_.find(asset.get());
    if (it == textures_.end()) return nullptr;
    if (it->second->owner.lock() == asset) return it->second.get();
    textures_.erase(it);
    return nullptr;
}

// Replaces whatever entry the asset had, deleting the old GL texture with it. The id is still 0
// here, and the caller must fill it in.
GlRenderer::GpuTexture& GlRenderer::NewTexture(const std::shared_ptr<const Asset>& asset) {
    std::unique_ptr<GpuTexture>& slot = textures_[asset.get()];
    slot = std::make_unique<GpuTexture>();
    slot->owner = asset;
    return *slot;
}

// Sprites are always filtered smoothly and clamped at the edges, so unlike textures they have no
// sampling settings to compare.
unsigned GlRenderer::TextureOf(const std::shared_ptr<ui::Sprite>& sprite) {
    // White multiplies to nothing, so an untextured draw shows its vertex colour and tint alone.
    if (!sprite) return whiteTexture_;
    if (GpuTexture* cached = CachedTexture(sprite)) return cached->id;
    GpuTexture& made = NewTexture(sprite);
    made.id = MakeTexture(sprite->Width(), sprite->Height(), sprite->Pixels().data(), GL_RGBA, true, false);
    return made.id;
}

unsigned GlRenderer::TextureOf(const std::shared_ptr<Texture>& texture) {
    if (!texture) return whiteTexture_;
    GpuTexture* cached = CachedTexture(texture);
    // Changed sampling settings make a new texture, not just new parameters, because mipmaps exist
    // only in smooth ones.
    if (cached && cached->smooth == texture->smooth && cached->repeat == texture->repeat) return cached->id;
    GpuTexture& made = NewTexture(texture);
    made.smooth = texture->smooth;
    made.repeat = texture->repeat;
    made.id = MakeTexture(texture->Width(), texture->Height(), texture->Pixels().data(), GL_RGBA,
                          texture->smooth, texture->repeat);
    return made.id;
}

// The order matters: a skinned entry owns its deformed mesh, so dropping it first lets the mesh's
// GPU copy expire in this same call. Erasing deletes GL objects, so a context must be current.
void GlRenderer::ForgetDeadAssets() {
    // Skinned renderers that are gone give back their deformed meshes (swept just below).
    std::erase_if(skinned_, [](const auto& entry) { return !entry.second.owner; });
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // erase returns the next entry, so the loop never steps on from an iterator it has just
        // invalidated.
        it = it->second->owner.expired() ? meshes_.erase(it) : std::next(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second->owner.expired() ? textures_.erase(it) : std::next(it);
    }
}

// Replaces the contents of the one loose-triangle buffer and leaves its vertex array bound for the
// glDrawArrays that follows. Each call overwrites the last vertices, so they must be drawn before
// the next call.
void GlRenderer::StreamVertices(const std::vector<LooseVertex>& vertices) {
    glBindVertexArray(textVao_);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LooseVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    const GLsizei stride = sizeof(LooseVertex);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(LooseVertex, position)));
    glEnableVertexAttribArray(kNormal);
    glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(LooseVertex, normal)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(LooseVertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(LooseVertex, color)));
    glEnableVertexAttribArray(kGlyph);
    glVertexAttribPointer(kGlyph, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(LooseVertex, glyph)));
    // No instance arrays here: the model is the identity and the tint white.
    for (GLuint column = 0; column < 4; ++column) {
        // With no array enabled at these locations, the shader reads the current attribute values.
        // Those belong to the context and not to the vertex array, so they are set with every
        // stream.
        const Vec4 identity = Mat4(1.0f)[static_cast<int>(column)];
        glVertexAttrib4f(kModel + column, identity.x, identity.y, identity.z, identity.w);
    }
    glVertexAttrib4f(kTint, 1.0f, 1.0f, 1.0f, 1.0f);
}

// Call it once the glyphs for the draw are in the atlas, so that new ones are uploaded. The
// texture is fetched before switching units because AtlasTexture may bind it on the active one.
// Unit 0 is made active again for the colour textures.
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
        // MakeTexture ties linear filtering to mipmaps, so the atlas is made plain and switched to
        // linear here, while it is still bound.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        atlas_.MarkUploaded();
    } else if (atlas_.Dirty()) {
        glBindTexture(GL_TEXTURE_2D, atlasTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Sends the whole atlas again into the existing texture, so its id stays the same.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas_.Size(), atlas_.Size(), GL_RED, GL_UNSIGNED_BYTE,
                        atlas_.Pixels().data());
        atlas_.MarkUploaded();
    }
    return atlasTexture_;
}

}  // namespace engine
