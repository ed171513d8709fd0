// What a kill and a springboard feel like on the shipped templates: the beaten enemy flashes
// and sparks, the springboard throws up dust.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/object_tree.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "gameplay/player/player.h"
#include "gameplay/track/contact_burst.h"
#include "gameplay/track/enemy.h"
#include "gameplay/track/kill_flash.h"

namespace {

// Builds a scene holding one object made from the template and adopts it into the active scene.
// The fixed name "Thing" is what lets Find return the object whatever the template calls itself,
// so adopt only one per engine.
engine::Object& Adopt(engine::Engine& engine, const std::string& templ) {
    engine.Adopt(
        engine.ActiveScene(),
        engine::ReadSceneText(R"({"objects": [{"template": ")" + templ + R"(", "name": "Thing"}]})", templ));
    return *engine.ActiveScene().Find("Thing");
}

TEST(KillFlashTest, TheBeatenEnemysFigureFlashesWhiteFadesBackAndSparks) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}});
    engine::Object& enemy = Adopt(engine, "templates/Enemy");
    auto* flash = enemy.GetComponent<Velkar::KillFlash>();
    ASSERT_NE(flash, nullptr);
    ASSERT_FALSE(flash->parts.empty());
    engine.RunFrame();
    auto* torso = enemy.Find("Ragdoll")->Find("Torso")->Find("Look")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(torso, nullptr);
    const engine::Color own = torso->GetMaterial()->GetColor();
    // A figure already in the flash colour would pass both colour checks without flashing, so the
    // test stops here in that case.
    ASSERT_NE(own, flash->flashColor);

    enemy.GetComponent<Velkar::Enemy>()->Die();
    // No frame runs between Die and this check, so the colour and the sparks must both start
    // inside the call itself.
    EXPECT_EQ(torso->GetMaterial()->GetColor(), flash->flashColor);
    ASSERT_NE(flash->burst.Get(), nullptr);
    EXPECT_TRUE(flash->burst->IsPlaying());
    // The cast drops a part frame and the two extra frames make up for it. A flashDuration of 0.25
    // would give 15 + 2 = 17 frames of 1/60 s.
    for (int frame = 0; frame < static_cast<int>(flash->flashDuration * 60.0f) + 2; ++frame)
        engine.RunFrame();
    EXPECT_EQ(torso->GetMaterial()->GetColor(), own) << "back to the enemy's own colour";
}

TEST(ContactBurstTest, TheSpringboardThrowsUpDustOnlyForThePlayer) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .settings = {{"audio", "virtual"}}});
    engine::Object& board = Adopt(engine, "templates/Tramplin");
    auto* dust = board.GetComponent<Velkar::ContactBurst>();
    ASSERT_NE(dust, nullptr);
    ASSERT_NE(dust->burst.Get(), nullptr);
    // Far from the board: only the contacts the test hands over count.
    engine::Object& rock = engine::Object::Create("Rock");
    rock.SetPosition({20.0f, 0.0f, 0.0f});
    auto& rockBody = rock.AddComponent<engine::BoxCollider>();
    engine::Object& player = engine::Object::Create("Player");
    player.SetPosition({-20.0f, 0.0f, 0.0f});
    player.AddComponent<Velkar::Player>();
    auto& playerBody = player.AddComponent<engine::CapsuleCollider>();
    engine.RunFrame();

    // The rock has to come first: once the player has set the burst off, IsPlaying could no longer
    // show whether the rock had been ignored.
    dust->OnTriggerEnter(rockBody);
    EXPECT_FALSE(dust->burst->IsPlaying());
    dust->OnTriggerEnter(playerBody);
    EXPECT_TRUE(dust->burst->IsPlaying());
}

}  // namespace
