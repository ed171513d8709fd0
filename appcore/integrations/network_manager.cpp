#include "appcore/integrations/network_manager.h"

#include "appcore/foundation/service_instance.h"

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/net/host_lookup_request.h"
#include "engine/net/network.h"

VELKAR_REFLECT(AppCore::NetworkManager) {
    type.Field<&NetworkManager::_hasConnection>();
}

namespace AppCore {

namespace {
engine::Ref<NetworkManager> g_networkManager;
}  // namespace

NetworkManager* NetworkManager::Instance() {
    return g_networkManager.Get();
}

void NetworkManager::OnCreate() {
    if (!ClaimServiceInstance(g_networkManager, this, *this, Newcomer::DeactivateThenDestroy)) return;
    pingHost_ = engine::Engine::Current().Options().Setting("net.ping_host", kDefaultPingHost);
    StartRoutine(CheckCycle());
}

void NetworkManager::SetHasConnection(bool value) {
    if (value == _hasConnection) return;
    _hasConnection = value;
    OnChangeInternetAvailability.Raise(value);
}

engine::Routine NetworkManager::CheckCycle() {
    engine::Network* network = engine::Engine::Current().Module<engine::Network>();
    if (!network) {
        engine::log::Error(
            "NetworkManager: this engine has no network facility; reachability is not checked");
        co_return;
    }
    while (true) {
        // The resolver answers on a thread of its own, however long it takes; the game runs
        // on meanwhile and the answer is taken on a later frame.
        const std::shared_ptr<engine::HostLookupRequest> lookup = network->StartLookup(pingHost_);
        co_await engine::NextFrame{};
        // A plain pointer in the wait: `lookup` keeps the request alive in this frame.
        const engine::HostLookupRequest* pending = lookup.get();
        co_await engine::Until{[pending] { return pending->IsDone(); }};
        if (!lookup->Error().empty()) {
            engine::log::Error("{}", lookup->Error());
            SetHasConnection(false);
        } else if (lookup->Addresses().empty()) {
            SetHasConnection(false);
        } else {
            std::unique_ptr<engine::EchoRequest> ping = network->StartEcho(lookup->Addresses().front());
            engine::EchoRequest* request = ping.get();
            if (!request->Problem().empty()) {
                // No reply can come (echo sockets not permitted, a send that failed): offline
                // at once, said once for as long as the reason stays the same.
                ReportEchoProblem(request->Problem());
                SetHasConnection(false);
            } else {
                // Decided once, in the frame the wait ends: a reply that comes after the limit
                // does not count.
                bool replied = false;
                co_await engine::Until{[request, &replied] {
                    replied = request->IsDone();
                    return replied || request->ElapsedMilliseconds() > kReplyLimitMilliseconds;
                }};
                SetHasConnection(replied);
                reportedEchoProblem_.clear();
            }
            request->Release();
        }
        co_await engine::Seconds{1.0};
    }
}

void NetworkManager::ReportEchoProblem(const std::string& problem) {
    if (problem == reportedEchoProblem_) return;
    reportedEchoProblem_ = problem;
    engine::log::Warning("NetworkManager: no echo request can be sent ({}); the connection reads as offline",
                         problem);
}

}  // namespace AppCore
