/*
 * Registers the network module and sends lookups and echo requests to a plugged-in function if one
 * is set, otherwise to the platform: the browser's online state under Emscripten, the system
 * resolver and an ICMP ping elsewhere. The caller shares ownership of each lookup, while the
 * facility holds only weak references, enough to count pending lookups without keeping them alive.
 */
#include "engine/net/network.h"

#include "engine/core/engine.h"
#include "engine/core/misuse.h"
#include "engine/net/browser_reachability.h"
#include "engine/net/host_lookup.h"
#include "engine/net/internal/ping.h"

namespace engine {

namespace {
const bool kRegistered = RegisterModule(
    800, [](Engine& engine) -> std::unique_ptr<EngineModule> { return std::make_unique<Network>(engine); });

// The browser has neither a resolver nor ICMP: its online state answers for both (here and in
// StartEcho).
std::vector<std::string> SystemResolve(const std::string& host) {
#if defined(__EMSCRIPTEN__)
    return BrowserReachability::Resolve(host);
#else
    return HostLookup::Resolve(host);
#endif
}
}  // namespace

Network::Network(Engine&) {}

Network& Network::Current() {
    Network* network = Engine::Current().Module<Network>();
    VELKAR_MISUSE_STOP_IF(!network, "Network::Current: the running engine has no network facility");
    return *network;
}

std::shared_ptr<HostLookupRequest> Network::StartLookup(const std::string& host) {
    // A copy, because the lookup runs on its own thread and a later SetResolver must not change
    // the function under it.
    Resolver resolve = resolver_ ? resolver_ : Resolver(&SystemResolve);
    std::shared_ptr<HostLookupRequest> request = HostLookupRequest::Start(host, std::move(resolve));
    LookupsInFlight();  // forgets the answered ones
    lookups_.push_back(request);
    return request;
}

int Network::LookupsInFlight() {
    // A request that no one holds any more locks to null and is dropped like an answered one.
    std::erase_if(lookups_, [](const std::weak_ptr<HostLookupRequest>& lookup) {
        const std::shared_ptr<HostLookupRequest> request = lookup.lock();
        return !request || request->IsDone();
    });
    return static_cast<int>(lookups_.size());
}

std::unique_ptr<EchoRequest> Network::StartEcho(const std::string& address) const {
    if (echoFactory_) return echoFactory_(address);
#if defined(__EMSCRIPTEN__)
    return BrowserReachability::StartEcho(address);
#else
    return std::make_unique<Ping>(address);
#endif
}

}  // namespace engine
