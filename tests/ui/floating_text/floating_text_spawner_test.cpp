// Floating texts: each spawn floats its own pooled object, every text of a spawner travels
// the same vector, and a text goes back to the pool exactly when its fade ends.
#include "ui/floating_text/floating_text_spawner.h"
#include "appcore/utilities/pool.h"
#include "engine/core/random.h"
#include "ui/floating_text/floating_text.h"
#include "ui/ui_kit_fixture.h"

namespace ui_kit_test {

using DaradEzivoduvora::UI::FloatingText;
using DaradEzivoduvora::UI::FloatingTextSpawner;

// A spawner area with a pool of label objects under it: drift from (0, 0) to (0, 100) in
// 0.5 s, fade in 0.5 s.
struct SpawnerRig {
    engine::Object* area = nullptr;
    FloatingTextSpawner* spawner = nullptr;
    AppCore::Pool* pool = nullptr;

    explicit SpawnerRig(UiKitTest& test, engine::Object& parent, engine::Vec2 randomMaxOffset = {0, 0}) {
        (void)test;
        area = &engine::Object::Create("FloatingTexts", parent);
        area->AddComponent<engine::ui::Rect>();
        engine::Object& prefab = engine::Object::Create("FloatingTextPrefab", parent);
        prefab.AddComponent<engine::ui::Rect>();
        auto& label = prefab.AddComponent<engine::ui::TextLabel>();
        auto& text = prefab.AddComponent<FloatingText>();
        SetField(text, "_text", RefTo(label));
        prefab.SetActive(false);
        pool = &area->AddComponent<AppCore::Pool>();
        SetField(*pool, "_prefab", engine::Ref<engine::Object>(&prefab));
        spawner = &area->AddComponent<FloatingTextSpawner>();
        SetField(*spawner, "_pool", RefTo(*pool));
        SetField(*spawner, "_spawnAnchorPos", engine::Vec2{0, 0});
        SetField(*spawner, "_floatEndAnchorPos", engine::Vec2{0, 100});
        SetField(*spawner, "_randomMaxOffset", randomMaxOffset);
        SetField(*spawner, "_moveDuration", 0.5f);
        SetField(*spawner, "_fadeDuration", 0.5f);
    }
};

}  // namespace ui_kit_test

namespace {

using namespace ui_kit_test;

TEST_F(UiKitTest, EachSpawnFloatsItsOwnPooledTextAndReturnsItWhenFaded) {
    SpawnerRig rig(*this, *canvas);
    rig.spawner->Spawn("+1", engine::Color::White());
    rig.spawner->Spawn("+2", engine::Color::White());
    rig.spawner->Spawn("-3", engine::Color::Red());
    ASSERT_EQ(rig.pool->ActiveItems().size(), 3u);
    auto* third = rig.pool->ActiveItems()[2]->GetComponent<FloatingText>();
    EXPECT_EQ(third->Text()->Text(), "-3");
    EXPECT_EQ(third->Text()->GetColor().r, 1.0f);
    EXPECT_EQ(third->Text()->GetColor().g, 0.0f);

    Run(0.25);
    EXPECT_EQ(rig.pool->ActiveItems().size(), 3u);
    EXPECT_GT(third->Rect()->AnchoredPosition().y, 50.0f);  // out quad is past half way
    EXPECT_LT(third->Text()->Alpha(), 1.0f);
    Run(0.25);
    EXPECT_EQ(rig.pool->ActiveItems().size(), 0u);
    EXPECT_EQ(rig.pool->InactiveItems().size(), 3u);
    EXPECT_FLOAT_EQ(third->Rect()->AnchoredPosition().y, 100.0f);

    // A reused object shows its new text at the colour's full alpha.
    rig.spawner->Spawn("+9", engine::Color::White());
    ASSERT_EQ(rig.pool->ActiveItems().size(), 1u);
    auto* reused = rig.pool->ActiveItems()[0]->GetComponent<FloatingText>();
    EXPECT_EQ(reused->Text()->Text(), "+9");
    EXPECT_FLOAT_EQ(reused->Text()->Alpha(), 1.0f);
    EXPECT_EQ(rig.pool->AllItems().size(), 3u);
}

TEST_F(UiKitTest, OneRandomShiftMovesBothEndsOfAText) {
    engine::Random::Seed(7);
    SpawnerRig rig(*this, *canvas, {30, 0});
    bool sawShift = false;
    for (int i = 0; i < 5; ++i) {
        rig.spawner->Spawn("+1", engine::Color::White());
        auto* text = rig.pool->ActiveItems().back()->GetComponent<FloatingText>();
        const engine::Vec2 start = text->Rect()->AnchoredPosition();
        EXPECT_LE(std::abs(start.x), 30.0f);
        EXPECT_FLOAT_EQ(start.y, 0.0f);
        sawShift |= std::abs(start.x) > 0.01f;
        Run(0.5);
        EXPECT_FLOAT_EQ(text->Rect()->AnchoredPosition().x, start.x);
        EXPECT_FLOAT_EQ(text->Rect()->AnchoredPosition().y, 100.0f);
    }
    EXPECT_TRUE(sawShift);
}

}  // namespace
