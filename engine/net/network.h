// The network facility of a running engine: host-name lookups, answered off the main thread,
// and echo requests. Both go to the system by default; tests plug in loopback stand-ins
// through the setters, so nothing in the suite reaches beyond this machine.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/net/echo_request.h"
#include "engine/net/host_lookup_request.h"

namespace engine {

class Engine;

class Network final : public EngineModule {
public:
    using Resolver = std::function<std::vector<std::string>(const std::string& host)>;
    using EchoFactory = std::function<std::unique_ptr<EchoRequest>(const std::string& address)>;

    explicit Network(Engine& engine);

    // The running engine's facility; without one (or without an engine) a misuse that stops.
    static Network& Current();

    // Starts a lookup on a thread of its own: the system resolver (or the plugged-in one,
    // which must then be safe to call from another thread) may take seconds to answer. A
    // failed lookup answers with the error (HostLookupError's text, or a stand-in's).
    std::shared_ptr<HostLookupRequest> StartLookup(const std::string& host);
    // Lookups started here whose answer has not come yet.
    int LookupsInFlight();
    std::unique_ptr<EchoRequest> StartEcho(const std::string& address) const;

    // An empty function restores the system's.
    void SetResolver(Resolver resolver) { resolver_ = std::move(resolver); }
    void SetEchoFactory(EchoFactory factory) { echoFactory_ = std::move(factory); }

private:
    Resolver resolver_;
    EchoFactory echoFactory_;
    std::vector<std::weak_ptr<HostLookupRequest>> lookups_;
};

}  // namespace engine
