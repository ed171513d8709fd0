// engine::Material: how a surface looks: a colour, an optional texture (multiplied by the
// colour), the shading and the blending. A material asset is shared by every renderer that
// names it; a renderer that changes its own look asks for its per-object copy
// (Renderer::GetMaterial), which leaves the shared one alone.
//
// Assets by path: content/materials/NAME.json,
//   {"color": [1, 0.4, 0.2, 1] or "#ff6633", "texture": "textures/Stripes.png",
//    "shading": "Lit" | "Unlit", "blend": "Opaque" | "Transparent" | "Additive"}
// and the built-in "materials/Default" (white, lit).
#pragma once

#include <memory>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/reflection.h"
#include "engine/render/texture.h"

namespace engine {

enum class Shading { Lit, Unlit };
enum class BlendMode { Opaque, Transparent, Additive };

class Material final : public Asset {
    VELKAR_REFLECTED(Material);

public:
    Material() = default;
    explicit Material(const engine::Color& color, Shading shading = Shading::Lit);

    const engine::Color& GetColor() const { return color_; }
    void SetColor(const engine::Color& color);
    const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture);
    Shading GetShading() const { return shading_; }
    void SetShading(Shading shading);
    BlendMode Blend() const { return blend_; }
    void SetBlend(BlendMode blend);

    // A new material with the same look; its path names where it came from.
    std::shared_ptr<Material> Copy() const;
    // Whether this is a copy made from another material.
    bool IsCopy() const { return isCopy_; }

    // The white lit material drawn where a renderer has none.
    static const std::shared_ptr<Material>& Default();

private:
    engine::Color color_ = engine::Color::White();
    std::shared_ptr<Texture> texture_;
    Shading shading_ = Shading::Lit;
    BlendMode blend_ = BlendMode::Opaque;
    bool isCopy_ = false;
};

}  // namespace engine
