// A crystal picked up on the road of a level, with everything it sets off.
#include "gameplay/track/crystal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/particle_effect.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/level_fixture.h"
#include "gameplay/player/player.h"
#include "gameplay/services.h"

namespace {

TEST(CrystalTest, APickUpStoresACoinLeavesItsSparkPlayingAndTheCrystalGoes) {
    // The crystal lies 8 units along the middle of the road, so the player runs into it without
    // steering.
    auto layout = std::make_shared<velkar_test::TestLayout>(30.0f, 10.0f);
    layout->Crystal(8.0f, 0.0f);
    velkar_test::LevelFixture game({.layout = layout});
    game.StartGame();
    auto* crystal = engine::FindFirstActive<Velkar::Crystal>();
    ASSERT_NE(crystal, nullptr);
    // This reference turns empty when the object is destroyed, which is how the wait below notices
    // the pick-up.
    const engine::Ref<engine::Object> crystalObject(&crystal->GetObject());
    // Taken before the pick-up, because the crystal's own field goes with the crystal.
    const engine::Ref<engine::ParticleEffect> spark = crystal->pickUpParticle;
    ASSERT_TRUE(spark);
    std::vector<std::string> sounds;
    // The address of the list serves as the subscriber's key, and the same key removes it before
    // the list goes out of scope.
    Velkar::services::SoundPlayed().Subscribe(&sounds,
                                              [&](const std::string& clip) { sounds.push_back(clip); });
    const std::size_t hapticsBefore = game.Haptics().size();

    game.Tap();
    engine::Vec3 crystalAt{0.0f};
    ASSERT_TRUE(game.RunUntil(
        [&] {
            // Remembers the position on each check while the crystal exists, since it cannot be
            // asked once it is gone.
            if (crystalObject) crystalAt = crystalObject->Position();
            return !crystalObject;
        },
        60 * 3));
    Velkar::services::SoundPlayed().Unsubscribe(&sounds);
    EXPECT_EQ(game.Manager().EarnedMoneys, 1);
    EXPECT_EQ(game.StoredMoney(), 1);
    EXPECT_EQ(game.ThePlayer().Level(), 1);  // coins only, no levels
    // The spark stays in the scene where the crystal was, playing, after the crystal is gone.
    ASSERT_TRUE(spark);
    EXPECT_TRUE(spark->IsPlaying());
    // The spark must have been left at the crystal's place, not moved to the scene's origin.
    EXPECT_LT(glm::length(spark->GetObject().Position() - crystalAt), 1.0f);
    const std::vector<std::string> haptics = game.Haptics();
    ASSERT_EQ(haptics.size(), hapticsBefore + 1);
    EXPECT_EQ(haptics.back(), "LightImpact");
    // Exactly one sound: the pick-up must not be handled twice.
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_NE(sounds[0].find("crystal"), std::string::npos) << sounds[0];
}

}  // namespace
