/*
 * Simulates a social network's start-up with a delay counted in frames. The constructor reads the
 * delay from the settings, Initialize queues a callback with the frame it falls due, and
 * BeginFrame marks the SDK initialised and runs what is due. Callbacks therefore never run inside
 * Initialize itself, and need BeginFrame to keep being called.
 */
#include "engine/sdk/social_network_sdk.h"
#include "engine/core/misuse.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/lifetime.h"
#include "engine/core/log.h"

namespace engine {

namespace {
const bool kSocialNetworkRegistered =
    RegisterModule(720, [](Engine& engine) -> std::unique_ptr<EngineModule> {
        return std::make_unique<SocialNetworkSdk>(engine);
    });
}  // namespace

SocialNetworkSdk::SocialNetworkSdk(Engine& engine) {
    std::string delay = engine.Options().Setting("social.delay");
    if (delay.empty()) return;
    if (delay == "never") {
        // An empty delay means that initialisation never completes; an absent setting instead
        // keeps the member's default.
        delay_ = std::nullopt;
        return;
    }
    int frames = 0;
    auto [end, error] = std::from_chars(delay.data(), delay.data() + delay.size(), frames);
    // The whole text must be a number: "12x" stops before the end and is refused, as are "0" and
    // "-3".
    if (error != std::errc() || end != delay.data() + delay.size() || frames < 1) {
        throw std::invalid_argument("social.delay \"" + delay +
                                    "\": expected a number of frames of at least 1, or \"never\"");
    }
    delay_ = frames;
}

SocialNetworkSdk& SocialNetworkSdk::Current() {
    SocialNetworkSdk* sdk = Engine::Current().Module<SocialNetworkSdk>();
    VELKAR_MISUSE_STOP_IF(!sdk, "SocialNetworkSdk::Current: the running engine has no social-network SDK");
    return *sdk;
}

void SocialNetworkSdk::Initialize(std::function<void()> onInitComplete, const Lifetimed* owner) {
    ++initializeRequests_;
    if (!delay_) {
        log::Info("social network: initialisation requested; this platform never completes it");
        return;
    }
    Pending pending;
    // A delay of 3 requested in frame 10 falls due in frame 13.
    pending.dueFrame = Engine::Current().GetClock().FrameCount() + *delay_;
    pending.callback = std::move(onInitComplete);
    if (owner) {
        // The token is kept instead of the owner's pointer, so BeginFrame can ask whether the
        // owner lives without touching it.
        pending.owner = owner->LifeToken();
        pending.watched = true;
    }
    pending_.push_back(std::move(pending));
}

void SocialNetworkSdk::ActivateApp() {
    ++activations_;
}

void SocialNetworkSdk::BeginFrame() {
    if (pending_.empty()) return;
    const std::int64_t frame = Engine::Current().GetClock().FrameCount();
    // Due entries are moved out before any callback runs, so a callback may call Initialize again
    // and grow pending_ without upsetting a loop over it.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->dueFrame <= frame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& pending : due) {
        // Set before the callback, which can then see the SDK as initialised, and set even if the
        // owner has died and its callback is skipped.
        initialized_ = true;
        if (pending.watched && !pending.owner->alive) continue;
        if (pending.callback) pending.callback();
    }
}

}  // namespace engine
