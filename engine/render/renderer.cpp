/*
 * Holds a mesh and its material slots and picks the material each submesh is drawn with. ownsCopy_
 * runs beside materials_ and marks the slots GetMaterial has filled with a private copy; assigning
 * a shared material clears the mark, so the next GetMaterial copies again.
 */
#include "engine/render/renderer.h"
#include "engine/core/misuse.h"

#include <string>

namespace engine {

VELKAR_REFLECT(engine::Renderer) {
    type.Field<&Renderer::mesh_>().Field<&Renderer::materials_>().Field<&Renderer::visible>();
}

std::shared_ptr<Material> Renderer::SharedMaterial(int slot) const {
    if (slot < 0 || slot >= MaterialCount()) return nullptr;
    return materials_[static_cast<std::size_t>(slot)];
}

void Renderer::SetSharedMaterial(int slot, std::shared_ptr<Material> material) {
    VELKAR_MISUSE_IF(slot < 0, "Renderer::SetSharedMaterial: no material slot {} on '{}'", slot,
                     GetObject().Path());
    const auto index = static_cast<std::size_t>(slot);
    // New slots in between are null: setting slot 2 on an empty list leaves 0 and 1 empty, and
    // they draw with the default.
    if (index >= materials_.size()) materials_.resize(index + 1);
    materials_[index] = std::move(material);
    // The marks may be absent or shorter than the slot list; a missing mark means not owned.
    if (ownsCopy_ && index < ownsCopy_->size()) (*ownsCopy_)[index] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    ownsCopy_.reset();
}

void Renderer::SetAllMaterials(const std::shared_ptr<Material>& material) {
    // Covers whichever is greater, slots or submeshes: one slot on a three-submesh mesh grows to
    // three.
    const int slots = std::max(MaterialCount(), mesh_ ? mesh_->SubMeshCount() : 1);
    for (int slot = 0; slot < slots; ++slot)
        SetSharedMaterial(slot, material);
}

std::shared_ptr<Material> Renderer::GetMaterial(int slot) {
    VELKAR_MISUSE_STOP_IF(slot < 0, "Renderer::GetMaterial: no material slot {} on '{}'", slot,
                          GetObject().Path());
    const auto index = static_cast<std::size_t>(slot);
    if (index >= materials_.size()) materials_.resize(index + 1);
    if (!ownsCopy_) ownsCopy_ = std::make_unique<std::vector<bool>>();
    std::vector<bool>& owns = *ownsCopy_;
    if (owns.size() < materials_.size()) owns.resize(materials_.size(), false);
    // A copy that came along from a template original belongs to that original: copy again.
    if (!owns[index]) {
        // An empty slot copies the default, so changes do not reach others drawing with it.
        const std::shared_ptr<Material>& shared = materials_[index] ? materials_[index] : Material::Default();
        materials_[index] = shared->Copy();
        owns[index] = true;
    }
    return materials_[index];
}

const std::shared_ptr<Material>& Renderer::DrawMaterial(int submesh) const {
    // The reference may point into materials_, so it must not be kept across a change to the
    // slots.
    if (submesh >= 0 && submesh < MaterialCount() && materials_[static_cast<std::size_t>(submesh)])
        return materials_[static_cast<std::size_t>(submesh)];
    return Material::Default();
}

}  // namespace engine
