/*
 * Checks how renderers share, copy and replace materials, and how materials and renderers are read
 * from content files. A material set on a slot is shared until a renderer is asked for its own;
 * from then on that renderer draws with its private copy, while the others keep the shared one.
 * The content tests write JSON into a temporary folder that the fixture's engine loads from, so a
 * file has to be written before the load that names it.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/object_tree.h"
#include "engine/render/mesh_primitives.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "support/fixed_step_options.h"
#include "support/temp_content.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Object;

class MaterialTest : public ::testing::Test {
protected:
    MaterialTest() {
        // Built in the body because the options need the path of the content folder, which exists
        // once the members are constructed.
        engineInstance =
            std::make_unique<engine::Engine>(velkar_test::FixedStepOptions({.content = content.Dir()}));
    }
    void Write(const std::string& relative, const std::string& text) { content.Write(relative, text); }

    // Declared first: the engine is gone before its content folder is removed.
    velkar_test::TempContent content;
    std::unique_ptr<engine::Engine> engineInstance;
};

TEST_F(MaterialTest, PerObjectCopyLeavesTheSharedMaterialAlone) {
    auto shared = std::make_shared<Material>(Color::Red());
    Object& a = Object::Create("BlockA");
    Object& b = Object::Create("BlockB");
    auto& first = a.AddComponent<MeshRenderer>();
    auto& second = b.AddComponent<MeshRenderer>();
    first.SetSharedMaterial(0, shared);
    second.SetSharedMaterial(0, shared);

    // This call makes the copy, so the colour set next must show up neither in the shared material
    // nor on the second block.
    std::shared_ptr<Material> own = first.GetMaterial();
    own->SetColor(Color::White());

    EXPECT_NE(own, shared);
    EXPECT_TRUE(own->IsCopy());
    EXPECT_EQ(shared->GetColor(), Color::Red());
    EXPECT_EQ(second.SharedMaterial(), shared);
    EXPECT_EQ(first.GetMaterial(), own) << "the copy is made once and kept";
    EXPECT_EQ(first.DrawMaterial(0), own);

    // Putting a shared material back forgets the copy; asking again makes a new one.
    first.SetSharedMaterial(0, shared);
    EXPECT_EQ(first.SharedMaterial(), shared);
    // The old copy is still held by this test, so the new one cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(first.GetMaterial(), own);
}

TEST_F(MaterialTest, CopiedObjectsGetTheirOwnCopyToo) {
    auto shared = std::make_shared<Material>(Color::Red());
    Object& original = Object::Create("Block");
    auto& renderer = original.AddComponent<MeshRenderer>();
    renderer.SetSharedMaterial(0, shared);
    std::shared_ptr<Material> originalCopy = renderer.GetMaterial();

    Object& clone = engine::Instantiate(original);
    auto* cloneRenderer = clone.GetComponent<MeshRenderer>();
    ASSERT_NE(cloneRenderer, nullptr);
    // The original already has its copy when it is cloned. If the clone kept pointing at that
    // copy, painting it black would blacken the original too.
    std::shared_ptr<Material> cloneCopy = cloneRenderer->GetMaterial();
    cloneCopy->SetColor(Color::Black());
    EXPECT_NE(cloneCopy, originalCopy);
    EXPECT_EQ(originalCopy->GetColor(), Color::Red());
}

TEST_F(MaterialTest, SlotsAreReplacedOneByOneOrAllAtOnce) {
    auto skin = std::make_shared<Material>(Color{1.0f, 0.8f, 0.6f, 1.0f});
    auto cloth = std::make_shared<Material>(Color{0.2f, 0.4f, 1.0f, 1.0f});
    auto dead = std::make_shared<Material>(Color{0.3f, 0.3f, 0.3f, 1.0f});
    Object& body = Object::Create("Body");
    auto& renderer = body.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetSharedMaterials({skin, cloth});
    renderer.SetSharedMaterial(1, skin);
    EXPECT_EQ(renderer.SharedMaterial(0), skin);
    EXPECT_EQ(renderer.SharedMaterial(1), skin);
    // Setting a slot past the end grows the list: two slots become four, slot 3 holds the cloth,
    // and slot 2 in between stays null. Drawing the empty slot falls back to the default material.
    renderer.SetSharedMaterial(3, cloth);
    EXPECT_EQ(renderer.MaterialCount(), 4);
    EXPECT_EQ(renderer.SharedMaterial(2), nullptr);
    EXPECT_EQ(renderer.DrawMaterial(2), Material::Default());

    renderer.SetAllMaterials(dead);
    for (int slot = 0; slot < renderer.MaterialCount(); ++slot)
        EXPECT_EQ(renderer.SharedMaterial(slot), dead) << "slot " << slot;
    // Replacing all slots swaps which material each one points to; the material that was there
    // before keeps its colour.
    EXPECT_EQ(skin->GetColor(), (Color{1.0f, 0.8f, 0.6f, 1.0f}));
}

TEST_F(MaterialTest, LoadsFromContentAndNamesTheFileAndFieldOfAFault) {
    Write("materials/Road.json", R"({"color": "#ff8000", "shading": "Unlit", "blend": "Transparent",
                                     "texture": "textures/White"})");
    auto road = engineInstance->Load<Material>("materials/Road");
    // The green byte is 0x80, or 128 of 255, about 0.502.
    EXPECT_NEAR(road->GetColor().g, 128.0f / 255.0f, 1e-4f);
    EXPECT_EQ(road->GetShading(), engine::Shading::Unlit);
    EXPECT_EQ(road->Blend(), engine::BlendMode::Transparent);
    ASSERT_NE(road->GetTexture(), nullptr);
    EXPECT_EQ(road->GetTexture()->Width(), 1);
    // Compares pointers: a second load returns the same object, not an equal one.
    EXPECT_EQ(engineInstance->Load<Material>("materials/Road"), road) << "one asset per path";

    Write("materials/Bad.json", R"({"color": "#ff8000", "shading": "Shiny"})");
    // Caught by hand, since the test looks inside the error: the message must name the file and
    // the field must be the faulty key.
    try {
        engineInstance->Load<Material>("materials/Bad");
        FAIL() << "a bad shading loaded";
    } catch (const engine::ContentError& error) {
        EXPECT_NE(std::string(error.what()).find("Bad.json"), std::string::npos) << error.what();
        EXPECT_EQ(error.Field(), "shading");
    }
    EXPECT_THROW(engineInstance->Load<Material>("materials/Missing"), engine::ContentError);
}

TEST_F(MaterialTest, RenderersReadMeshAndMaterialsFromSceneContent) {
    Write("materials/Gold.json", R"({"color": [1, 0.85, 0.2, 1]})");
    // The null entry still takes a slot, so the renderer ends up with two materials although one
    // is named.
    auto roots = engine::ReadSceneText(R"({"objects": [{"name": "Crystal", "components": [
        {"type": "MeshRenderer", "mesh": "primitives/Gem", "materials": ["materials/Gold", null]}]}]})",
                                       "Test.json");
    ASSERT_EQ(roots.size(), 1u);
    auto* renderer = roots[0]->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->GetMesh(), nullptr);
    EXPECT_EQ(renderer->GetMesh()->TriangleCount(), 8);
    EXPECT_EQ(renderer->MaterialCount(), 2);
    EXPECT_NEAR(renderer->SharedMaterial(0)->GetColor().g, 0.85f, 1e-6f);
}

}  // namespace
