#include "appcore/integrations/network_manager.h"

#include "appcore/foundation/service_instance.h"

#include <exception>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/net/network.h"

VELKAR_REFLECT(AppCore::NetworkManager) {
    type.Field("_hasConnection", &NetworkManager::_hasConnection);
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
    _pingHost = engine::Engine::Current().Options().Setting("net.ping_host", kDefaultPingHost);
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
        std::vector<std::string> addresses;
        bool looked = true;
        try {
            // Blocks this frame while the resolver answers.
            addresses = network->Resolve(_pingHost);
        } catch (const std::exception& error) {
            engine::log::Error("{}", error.what());
            looked = false;
        }
        if (!looked || addresses.empty()) {
            SetHasConnection(false);
        } else {
            std::unique_ptr<engine::EchoRequest> ping = network->StartEcho(addresses.front());
            engine::EchoRequest* request = ping.get();
            // Decided once, in the frame the wait ends: a reply that comes after the limit
            // does not count.
            bool replied = false;
            co_await engine::Until{[request, &replied] {
                replied = request->IsDone();
                return replied || request->ElapsedMilliseconds() > kReplyLimitMilliseconds;
            }};
            SetHasConnection(replied);
            request->Release();
        }
        co_await engine::Seconds{1.0};
    }
}

}  // namespace AppCore
