#include "engine/net/network.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/net/host_lookup.h"
#include "engine/net/ping.h"

namespace engine {

namespace {
const bool kRegistered = RegisterModule(
    800, [](Engine& engine) -> std::unique_ptr<EngineModule> { return std::make_unique<Network>(engine); });
}  // namespace

Network::Network(Engine&) {}

Network& Network::Current() {
    Network* network = Engine::Current().Module<Network>();
    if (!network) throw std::logic_error("the running engine has no network facility");
    return *network;
}

std::vector<std::string> Network::Resolve(const std::string& host) const {
    if (resolver_) return resolver_(host);
    return HostLookup::Resolve(host);
}

std::unique_ptr<EchoRequest> Network::StartEcho(const std::string& address) const {
    if (echoFactory_) return echoFactory_(address);
    return std::make_unique<Ping>(address);
}

}  // namespace engine
