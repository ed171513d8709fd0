// engine::Renderer: the base of everything that draws a mesh with materials: one material
// slot per submesh of its mesh. A slot holds either a shared material asset or this
// renderer's own copy of one; GetMaterial makes that copy on first use, so changing it
// recolours this object alone.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class Renderer : public Component {
    VELKAR_REFLECTED(Renderer);

public:
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> newMesh) { mesh_ = std::move(newMesh); }

    int MaterialCount() const { return static_cast<int>(materials_.size()); }
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
    // What slot `slot` draws with (absent slots and empty ones: null).
    std::shared_ptr<Material> SharedMaterial(int slot = 0) const;
    // Puts `material` in one slot (growing the list if needed) and forgets any copy there.
    void SetSharedMaterial(int slot, std::shared_ptr<Material> material);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> list);
    // Every slot to the same material (the dead look of a character).
    void SetAllMaterials(const std::shared_ptr<Material>& material);
    // This renderer's own copy of the slot's material, made from the shared one the first
    // time it is asked for (from the default material if the slot is empty).
    std::shared_ptr<Material> GetMaterial(int slot = 0);

    // The material a submesh is drawn with: its slot, else the default material.
    const std::shared_ptr<Material>& DrawMaterial(int submesh) const;

    // Off: not drawn, kept in the scene.
    bool visible = true;

    virtual bool IsSkinned() const = 0;

protected:
    std::shared_ptr<Mesh> mesh_;
    std::vector<std::shared_ptr<Material>> materials_;

private:
    // Slots holding a copy this renderer made (index = slot); made with the first copy, as
    // most renderers of a level never make one.
    std::unique_ptr<std::vector<bool>> ownsCopy_;
};

}  // namespace engine
