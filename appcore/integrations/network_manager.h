// Keeps a current answer to "is the internet reachable?": once a second it resolves a public
// host and pings its first address, and announces every change of the answer. The lookup
// runs off the main thread; its answer is taken on a later frame.
//
// The host is the engine setting "net.ping_host" (default kDefaultPingHost).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace AppCore {

class NetworkManager final : public engine::Component {
    VELKAR_REFLECTED(NetworkManager);

public:
    static constexpr const char* kDefaultPingHost = "one.one.one.one";
    // A reply later than this counts as none.
    static constexpr int kReplyLimitMilliseconds = 4999;

    // The live service, or null.
    static NetworkManager* Instance();

    // True after the last check got a reply in time; false at first.
    bool HasConnection() const { return _hasConnection; }
    // Raised with the new value each time HasConnection changes, and only then.
    engine::Event<bool> OnChangeInternetAvailability;

    const std::string& PingHost() const { return pingHost_; }

    void OnCreate() override;

private:
    void SetHasConnection(bool value);
    engine::Routine CheckCycle();
    // Logs why no echo request can be sent, once while the reason stays the same.
    void ReportEchoProblem(const std::string& problem);

    bool _hasConnection = false;
    std::string pingHost_ = kDefaultPingHost;
    std::string reportedEchoProblem_;
};

}  // namespace AppCore
