/*
 * Holds a surface's look in four reflected fields and loads materials by asset path. A static
 * initialiser registers the loader; a JSON file is parsed, checked to be an object, and read into
 * a fresh Material through the same field table. The setters change the object in place, so each
 * holder of the same pointer sees the change, while Copy gives a separate object.
 */
#include "engine/render/material.h"

#include "engine/core/content_error.h"
#include "engine/core/content_file.h"
#include "engine/core/content_value.h"
#include "engine/core/engine.h"
#include "engine/core/field_io.h"

namespace engine {

VELKAR_ENUM(engine::Shading, {{"Lit", engine::Shading::Lit}, {"Unlit", engine::Shading::Unlit}});
VELKAR_ENUM(engine::BlendMode, {{"Opaque", engine::BlendMode::Opaque},
                                {"Transparent", engine::BlendMode::Transparent},
                                {"Additive", engine::BlendMode::Additive}});

// isCopy_ is left out of the table, so it is set by Copy alone.
VELKAR_REFLECT(engine::Material) {
    type.Field<&Material::color_>()
        .Field<&Material::texture_>()
        .Field<&Material::shading_>()
        .Field<&Material::blend_>();
}

Material::Material(const engine::Color& color, Shading shading) : color_(color), shading_(shading) {}

void Material::SetColor(const engine::Color& color) {
    color_ = color;
}

void Material::SetTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
}

void Material::SetShading(Shading shading) {
    shading_ = shading;
}

void Material::SetBlend(BlendMode blend) {
    blend_ = blend;
}

// The texture pointer is shared, not duplicated. Fields are carried over one by one, so a new
// field must be added here too. Copying a copy adds the suffix again: "A (copy) (copy)".
std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>(color_, shading_);
    copy->texture_ = texture_;
    copy->blend_ = blend_;
    copy->isCopy_ = true;
    copy->SetPath(Path().empty() ? std::string("(copy)") : Path() + " (copy)");
    return copy;
}

const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> white = [] {
        auto material = std::make_shared<Material>(engine::Color::White());
        material->SetPath("materials/Default");
        return material;
    }();
    return white;
}

namespace {
const bool kMaterialLoader =
    AssetLoaders::Register(typeid(Material), [](const std::string& path) -> std::shared_ptr<Asset> {
        // Built in code, before any file is looked up. This is a separate object from the one
        // Default() returns.
        if (path == "materials/Default") return std::make_shared<Material>(engine::Color::White());
        ReadContext context;
        context.file = Engine::Current().JsonContentPath(path);
        const ContentDocument document =
            ContentDocument::Parse(ReadContentFile(context.file, "the material file"), context.file);
        if (!document.Root().IsObject()) throw ContentError(context.file, "", "", "expected an object");
        auto material = std::make_shared<Material>();
        ReadFields(*TypeOf<Material>(), material.get(), document.Root(), context);
        return material;
    });
}  // namespace

}  // namespace engine
