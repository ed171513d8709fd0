// The social-network SDK: initialise (the completion comes on a later frame, as a real SDK
// answers asynchronously), is-initialised, and report the application's activation.
//
// Setting "social.delay": frames from the request to the completion (default 1: the next
// frame), or "never" for a platform whose SDK never answers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/lifetime.h"

namespace engine {

class Engine;

class SocialNetworkSdk final : public EngineModule {
public:
    explicit SocialNetworkSdk(Engine& engine);

    // The running engine's SDK; without one, a misuse that stops.
    static SocialNetworkSdk& Current();

    bool IsInitialized() const { return initialized_; }
    // The completion runs at the start of a later frame, after the SDK reads as initialised;
    // it is skipped when `owner` is gone by then.
    void Initialize(std::function<void()> onInitComplete, const Lifetimed* owner = nullptr);
    void ActivateApp();

    // Frames until a requested initialisation completes; nullopt = never.
    void SetCompletionDelay(std::optional<int> frames) { delay_ = frames; }
    std::optional<int> CompletionDelay() const { return delay_; }

    int InitializeRequests() const { return initializeRequests_; }
    int Activations() const { return activations_; }

    // Completions are delivered when the frame begins, like the platform's event pump, with
    // the frame's clock already advanced.
    void BeginFrame() override;

private:
    struct Pending {
        std::int64_t dueFrame = 0;
        std::function<void()> callback;
        detail::LifeHandle owner;
        bool watched = false;
    };

    std::optional<int> delay_ = 1;
    bool initialized_ = false;
    int initializeRequests_ = 0;
    int activations_ = 0;
    std::vector<Pending> pending_;
};

}  // namespace engine
