/*
 * Answers lookups and echo requests from one online flag, without sending anything. In an
 * Emscripten build the flag lives on the JavaScript Module object; elsewhere it is fixed at true.
 * Resolve and StartEcho each read it once per call.
 */
#include "engine/net/browser_reachability.h"

#include <chrono>

#include "engine/net/host_lookup.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// Listens once to the browser's online and offline events and answers from what they said
// last (navigator.onLine until the first one). JavaScript, kept as written:
// clang-format off
EM_JS(int, velkar_browser_online, (), {
    if (Module.velkarOnline === undefined) {
        // Only an explicit false counts as offline. Setting the value also makes the undefined
        // check fail from now on, so the listeners are added once.
        Module.velkarOnline = navigator.onLine !== false;
        window.addEventListener("online", () => { Module.velkarOnline = true; });
        window.addEventListener("offline", () => { Module.velkarOnline = false; });
    }
    return Module.velkarOnline ? 1 : 0;
});
// clang-format on
#endif

namespace engine::BrowserReachability {

namespace {

// Keeps the online state found at its creation: a connection lost or regained later does not
// change this request.
class OnlineEcho final : public EchoRequest {
public:
    explicit OnlineEcho(bool online) : online_(online), sent_(std::chrono::steady_clock::now()) {
        if (!online_) problem_ = "the browser is offline";
    }
    bool IsDone() override { return online_ && !released_; }
    int ElapsedMilliseconds() const override {
        // An online echo counts as instant and stays at 0; an offline one keeps counting, so a
        // caller's time limit can run out.
        if (online_) return 0;
        return static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent_)
                .count());
    }
    void Release() override { released_ = true; }
    const std::string& Problem() const override { return problem_; }

private:
    bool online_;
    bool released_ = false;
    std::chrono::steady_clock::time_point sent_;
    std::string problem_;
};

}  // namespace

bool Online() {
#if defined(__EMSCRIPTEN__)
    return velkar_browser_online() != 0;
#else
    return true;
#endif
}

std::vector<std::string> Resolve(const std::string& host) {
    if (!Online()) throw HostLookupError("cannot look up " + host + ": the browser is offline");
    return {host};
}

std::unique_ptr<EchoRequest> StartEcho(const std::string&) {
    return std::make_unique<OnlineEcho>(Online());
}

}  // namespace engine::BrowserReachability
