/*
 * Checks when the social SDK reports that initialization is done, by asking for it and then
 * stepping a fixed-step engine frame by frame. The delay comes from the social.delay setting or
 * from SetCompletionDelay, and counts frames from the one in which the request was made. An owner
 * passed with the callback decides whether it may still run.
 */
#include "engine/sdk/social_network_sdk.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace engine {
namespace {

// The frame (engine frame count) in which the completion ran, or -1.
std::int64_t CompletionFrame(Engine& engine, int frames, const Lifetimed* owner = nullptr) {
    // The callback writes to this local by reference, so the frames run here must cover any delay
    // that ends.
    std::int64_t completedIn = -1;
    SocialNetworkSdk::Current().Initialize(
        [&] {
            // The SDK must already count as initialized when its callback runs.
            EXPECT_TRUE(SocialNetworkSdk::Current().IsInitialized());
            completedIn = engine.GetClock().FrameCount();
        },
        owner);
    for (int i = 0; i < frames; ++i)
        engine.RunFrame();
    return completedIn;
}

TEST(SocialNetworkSdk, CompletesOnALaterFrameAfterTheConfiguredDelay) {
    {
        Engine engine({.fixedStep = 1.0 / 60});
        engine.RunFrame();
        EXPECT_FALSE(SocialNetworkSdk::Current().IsInitialized());
        EXPECT_EQ(CompletionFrame(engine, 5), 2);  // asked in frame 1, answered as frame 2 begins
        EXPECT_EQ(SocialNetworkSdk::Current().InitializeRequests(), 1);
    }
    {
        Engine engine({.fixedStep = 1.0 / 60, .settings = {{"social.delay", "3"}}});
        engine.RunFrame();
        // Asked in frame 1 with a delay of 3, so answered in frame 1 + 3 = 4.
        EXPECT_EQ(CompletionFrame(engine, 5), 4);
    }
    {
        Engine engine({.fixedStep = 1.0 / 60, .settings = {{"social.delay", "never"}}});
        EXPECT_EQ(CompletionFrame(engine, 100), -1);
        EXPECT_FALSE(SocialNetworkSdk::Current().IsInitialized());
    }
}

TEST(SocialNetworkSdk, ACompletionWhoseOwnerIsGoneIsSkipped) {
    Engine engine({.fixedStep = 1.0 / 60});
    Object& owner = Object::Create("Owner");
    SocialNetworkSdk::Current().SetCompletionDelay(2);
    bool ran = false;
    SocialNetworkSdk::Current().Initialize([&] { ran = true; }, &owner);
    engine.RunFrame();
    Destroy(owner);
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_FALSE(ran);
    // Losing the owner drops the callback, not the initialization itself.
    EXPECT_TRUE(SocialNetworkSdk::Current().IsInitialized());
}

TEST(SocialNetworkSdk, CountsActivationsAndRejectsABadDelaySetting) {
    {
        Engine engine({.fixedStep = 1.0 / 60});
        SocialNetworkSdk::Current().ActivateApp();
        EXPECT_EQ(SocialNetworkSdk::Current().Activations(), 1);
    }
    // The setting is checked while the engine is constructed; "2x" shows that a number with
    // trailing text is refused, not read as 2.
    for (const char* bad : {"0", "-1", "soon", "2x"})
        EXPECT_THROW(Engine({.settings = {{"social.delay", bad}}}), std::invalid_argument) << bad;
}

}  // namespace
}  // namespace engine
