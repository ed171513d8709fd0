// The network facility of a running engine: host-name lookup and echo requests. Both go to
// the system by default; tests plug in loopback stand-ins through the setters, so nothing in
// the suite reaches beyond this machine.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/net/echo_request.h"

namespace engine {

class Engine;

class Network final : public EngineModule {
public:
    using Resolver = std::function<std::vector<std::string>(const std::string& host)>;
    using EchoFactory = std::function<std::unique_ptr<EchoRequest>(const std::string& address)>;

    explicit Network(Engine& engine);

    // The running engine's facility; throws std::logic_error without one.
    static Network& Current();

    // Blocking; throws HostLookupError (or whatever a plugged-in resolver throws).
    std::vector<std::string> Resolve(const std::string& host) const;
    std::unique_ptr<EchoRequest> StartEcho(const std::string& address) const;

    // An empty function restores the system's.
    void SetResolver(Resolver resolver) { resolver_ = std::move(resolver); }
    void SetEchoFactory(EchoFactory factory) { echoFactory_ = std::move(factory); }

private:
    Resolver resolver_;
    EchoFactory echoFactory_;
};

}  // namespace engine
