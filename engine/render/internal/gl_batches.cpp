// The GL renderer's mesh batches: the scene's mesh renderers and particles collected into
// instanced batches by mesh and look, then drawn opaque first and transparent far to near.
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstddef>
#include <map>
#include <tuple>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/internal/gl_resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/particle_module.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/world_text.h"

namespace engine {

using namespace gl_detail;

namespace {

// Objects active in the loaded scenes and the surviving one, parents before children.
template <class F>
void ForEachActiveObject(F&& visit) {
    Engine& engine = Engine::Current();
    // The stack is filled in reverse so the lowest index is popped first: roots 0, 1, 2 are pushed
    // as 2, 1, 0 and visited as 0, 1, 2, with one root's whole subtree done before the next root.
    std::vector<Object*> stack;
    auto walk = [&](Scene& scene) {
        for (int i = scene.RootCount() - 1; i >= 0; --i)
            stack.push_back(&scene.Root(i));
        while (!stack.empty()) {
            Object* object = stack.back();
            stack.pop_back();
            // Children are pushed only after this test, so a destroyed or inactive object takes
            // its whole subtree out of the walk.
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

}  // namespace

// Rebuilds the draw lists from nothing for one camera; DrawBatches and DrawText then read them.
// Meshes and textures are uploaded on the way, so a GL context must be current. texts_ holds plain
// pointers to the labels, so the lists must be drawn while those components still live.
void GlRenderer::Collect(const Camera& camera) {
    opaque_.clear();
    transparent_.clear();
    texts_.clear();
    using Key = std::tuple<const GpuMesh*, int, GLuint, bool, BlendMode, bool>;
    // The maps hold positions in the lists, not pointers, because push_back may move the batches
    // as a list grows. Opaque and transparent need a map each, since a position means something
    // only in its own list.
    std::map<Key, std::size_t> opaqueIndex;
    std::map<Key, std::size_t> transparentIndex;
    const Vec3 eye = camera.GetObject().Position();

    // Puts one instance into the batch that matches its key, or starts that batch. A
    // textureOverride of 0 means the material's own texture, or plain white if it has none.
    auto add = [&](const std::shared_ptr<Mesh>& mesh, int submesh, const Material& material, bool cull,
                   const Instance& instance, GLuint textureOverride) {
        GpuMesh& gpu = Upload(mesh);
        const GLuint texture = textureOverride ? textureOverride : TextureOf(material.GetTexture());
        const bool lit = material.GetShading() == Shading::Lit;
        const BlendMode blend = material.Blend();
        const Key key{&gpu, submesh, texture, lit, blend, cull};
        // A faded tint makes even an opaque material blend: alpha 0.5 goes to the transparent
        // list, alpha 1.0 stays opaque. The key keeps the material's own blend mode, so a faded
        // opaque material and a transparent one get separate batches.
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
            // In the transparent list an Opaque mode would switch blending off, so it becomes
            // Transparent here; the next line puts Opaque back for batches of the opaque list.
            batch.blend = blend == BlendMode::Opaque ? BlendMode::Transparent : blend;
            if (!see) batch.blend = BlendMode::Opaque;
            batch.cull = cull;
            // Starts beyond real distances so that the first instance's distance replaces it in
            // the min below.
            batch.distance = 1e30f;
            list.push_back(std::move(batch));
        }
        Batch& batch = list[it->second];
        // Column 3 of the model matrix is the translation, so this measures to the instance's
        // origin and not to its nearest surface.
        batch.distance = std::min(batch.distance, glm::distance(eye, Vec3(instance.model[3])));
        batch.instances.push_back(instance);
    };

    // Scratch space for skinning, kept outside the walk so its storage is reused from one skinned
    // renderer to the next.
    std::vector<Vec3> positions, normals;
    ForEachActiveObject([&](Object& object) {
        for (int i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            if (const auto* label = ComponentCast<WorldText>(&component)) {
                if (label->IsActiveAndEnabled() && !label->Text().empty()) texts_.push_back(label);
                continue;
            }
            auto* renderer = ComponentCast<Renderer>(&component);
            if (!renderer || !renderer->IsActiveAndEnabled() || !renderer->visible || !renderer->GetMesh())
                continue;
            std::shared_ptr<Mesh> mesh = renderer->GetMesh();
            Mat4 model = object.LocalToWorld();
            if (renderer->IsSkinned()) {
                auto& skinned = static_cast<SkinnedMeshRenderer&>(*renderer);
                // A renderer seen for the first time gets an empty entry here, whose missing owner
                // triggers the copy below. Each renderer has its own deformed mesh, so two that
                // share a source mesh can hold different poses.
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
                // The skinned positions are drawn with an identity model, so Skin has to deliver
                // them in world space; the object's own matrix would move them a second time.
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
            // Only a billboard whose material has no texture gets the spark; in the other cases 0
            // leaves the choice to the material.
            const GLuint texture = billboard && !material.GetTexture() ? particleTexture_ : 0;
            for (const Particle& particle : effect->Particles()) {
                const float size = effect->SizeOf(particle);
                const Vec3 at = effect->WorldPosition(particle);
                Mat4 model(1.0f);
                if (billboard) {
                    const glm::mat3 spin = glm::mat3_cast(AngleAxis(particle.rotation, kForward));
                    // Read from the right: the square is scaled, spun in its own plane, then
                    // turned with the camera. The translation is still zero here and is filled in
                    // below for both kinds.
                    model = Mat4(facing * spin * size);
                } else {
                    model = glm::mat4_cast(AngleAxis(particle.rotation, Vec3(1.0f, 1.0f, 0.3f))) *
                            glm::scale(Mat4(1.0f), Vec3(size));
                }
                model[3] = Vec4(at, 1.0f);
                // Billboards are drawn from both sides, while mesh particles drop their back
                // faces.
                add(mesh, 0, material, !billboard, {model, material.GetColor() * effect->ColorOf(particle)},
                    texture);
                ++stats_.particles;
            }
        }
    }
    // Blending needs what lies behind to be drawn first. Whole batches are ordered by their
    // nearest instance; instances inside a batch keep the order they were collected in.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Batch& a, const Batch& b) { return a.distance > b.distance; });
}

// Draws a list in its given order, so the transparent one must already be sorted. Depth writing,
// culling and blending stay as the last batch set them, and later passes must set their own.
void GlRenderer::DrawBatches(std::vector<Batch>& batches, bool transparent) {
    if (batches.empty()) return;
    // Every instance of every batch goes up in one buffer; each batch points into it.
    instanceData_.clear();
    // Each entry is the index of a batch's first instance in the shared buffer: batches of 3, 5
    // and 2 instances start at 0, 3 and 8.
    std::vector<std::size_t> offsets;
    for (const Batch& batch : batches) {
        offsets.push_back(instanceData_.size());
        instanceData_.insert(instanceData_.end(), batch.instances.begin(), batch.instances.end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(Instance)),
                 instanceData_.data(), GL_STREAM_DRAW);
    // Transparent surfaces write no depth, so one of them cannot hide another that is drawn later.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const Batch& batch = batches[b];
        const SubMesh& sub = batch.mesh->submeshes[static_cast<std::size_t>(batch.submesh)];
        if (sub.indexCount == 0) continue;
        glBindVertexArray(batch.mesh->vao);
        // glVertexAttribPointer records whichever buffer is bound at the time, and binding a
        // vertex array does not restore that binding. The pointers are set again for each batch
        // because the draw call has no base instance to offset them with.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const std::size_t base = offsets[b] * sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column) {
            // A mat4 attribute takes four consecutive locations, one column each. Upload has
            // already enabled them and made them advance once per instance.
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
                // Alpha gets its own factors so that the target's cover stays right: 0.5 over an
                // opaque 1.0 gives 0.5 + 0.5 = 1.0, where the colour factors would give 0.75.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        const auto count = static_cast<GLsizei>(batch.instances.size());
        // The index start is a byte offset into the bound index buffer, with four bytes an index:
        // firstIndex 36 becomes 144.
        glDrawElementsInstanced(
            GL_TRIANGLES, sub.indexCount, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::size_t>(sub.firstIndex) * sizeof(std::uint32_t)), count);
        ++stats_.drawCalls;
        ++stats_.batches;
        stats_.instances += count;
        // Triangles count once per instance: 36 indices drawn 10 times add 120.
        stats_.triangles += sub.indexCount / 3 * count;
    }
}

}  // namespace engine
