/*
 * Checks that one sound library at a time is reachable through SFXManager::Instance, and that its
 * clips can be set from scene data. The first library to arrive takes the place, a later one
 * destroys its own object, and the place is free again once the holder is gone.
 */
#include "gameplay/sfx/sfx_manager.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/object_tree.h"

namespace {

TEST(SFXManagerTest, TheFirstLibraryStaysAndASecondRemovesItself) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .installModules = false});
    engine::Object& first = engine::Object::Create("Sounds");
    auto& library = first.AddComponent<Velkar::SFXManager>();
    EXPECT_EQ(Velkar::SFXManager::Instance.Get(), &library);

    engine::Object& second = engine::Object::Create("More sounds");
    second.AddComponent<Velkar::SFXManager>();
    // The duplicate is marked as destroyed while it is being added, with no frame in between.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_FALSE(first.IsDestroyed());
    EXPECT_EQ(Velkar::SFXManager::Instance.Get(), &library);

    // Gone with its scene: the next scene's library takes the place.
    engine::Destroy(first);
    // The frame carries out the destruction; only then is Instance sure to be empty for the next
    // library.
    engine.RunFrame();
    EXPECT_EQ(Velkar::SFXManager::Instance.Get(), nullptr);
    engine::Object& next = engine::Object::Create("Next sounds");
    auto& nextLibrary = next.AddComponent<Velkar::SFXManager>();
    EXPECT_EQ(Velkar::SFXManager::Instance.Get(), &nextLibrary);
}

TEST(SFXManagerTest, ClipsComeFromTheShippedSoundsByName) {
    engine::Engine engine({.fixedStep = 1.0 / 60, .installModules = false});
    // The clip is given by its path in the JSON, and loading turns it into a clip object whose
    // name is just "win".
    engine.Adopt(engine.CreateScene("Sounds"), engine::ReadSceneText(
                                                   R"({"objects": [{"name": "SFXManager",
                                      "components": [{"type": "SFXManager", "WinClip": "sounds/win"}]}]})",
                                                   "sounds scene"));
    const Velkar::SFXManager* library = Velkar::SFXManager::Instance.Get();
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(library->WinClip);
    EXPECT_EQ(library->WinClip->Name(), "win");
    EXPECT_GT(library->WinClip->Length(), 0.0f);
    // A clip the scene does not mention stays empty, so a library may be filled in part.
    EXPECT_FALSE(library->LoseClip);
}

}  // namespace
