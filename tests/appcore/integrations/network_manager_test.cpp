#include "appcore/integrations/network_manager.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/host_lookup.h"
#include "engine/net/network.h"
#include "loopback_echo.h"

namespace AppCore {
namespace {

// The manager pings "localhost", which resolves to 127.0.0.1, through the loopback echo
// service; a failing lookup is a host name that fails without asking any server.
class NetworkManagerTest : public ::testing::Test {
protected:
    NetworkManagerTest() : engine_({.fixedStep = 1.0 / 60, .settings = {{"net.ping_host", "localhost"}}}) {
        engine::Network& network = engine::Network::Current();
        network.SetResolver([this](const std::string& host) {
            ++lookups_;
            if (echo_.released != pings_) ++lookupsWithAPingHeld_;
            return engine::HostLookup::Resolve(lookupFails_ ? "no..such..host" : host);
        });
        network.SetEchoFactory([this](const std::string& address) {
            ++pings_;
            return std::make_unique<testing::LoopbackEchoRequest>(echo_, address);
        });
    }

    // Made inactive so the listener is in place before the service comes to life.
    NetworkManager& Create() {
        engine::Object& object = engine::Object::Create("NetworkManager");
        object.SetActive(false);
        auto& manager = object.AddComponent<NetworkManager>();
        manager.OnChangeInternetAvailability.Subscribe(this, [this](bool v) { events_.push_back(v); });
        object.SetActive(true);
        return manager;
    }
    // Runs frames until the event list has `count` entries; returns the frames it took.
    int RunUntilEvents(std::size_t count, int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine_.RunFrame();
            if (events_.size() >= count) return frame;
        }
        return -1;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine_.RunFrame();
    }

    engine::Engine engine_;
    testing::LoopbackEchoService echo_;
    bool lookupFails_ = false;
    int lookups_ = 0;
    int pings_ = 0;
    int lookupsWithAPingHeld_ = 0;  // lookups that began while an earlier ping was unreleased
    std::vector<bool> events_;
};

TEST_F(NetworkManagerTest, OneEventPerChangeThroughReachableWithheldRegainedAndAFailedLookup) {
    engine::LogCapture log;
    NetworkManager& manager = Create();
    EXPECT_EQ(manager.PingHost(), "localhost");
    EXPECT_TRUE(manager.HasConnection());  // the first check answered within its first step
    Run(200);
    EXPECT_EQ(events_, std::vector<bool>{true});
    EXPECT_GE(lookups_, 3);  // one check per second keeps running while the state holds

    echo_.withhold = true;
    const int framesToLoss = RunUntilEvents(2);
    // The next check starts within a second, then waits more than 4999 ms for the reply.
    EXPECT_GT(framesToLoss, 300);
    EXPECT_LE(framesToLoss, 60 + 302);
    EXPECT_FALSE(manager.HasConnection());

    echo_.withhold = false;
    EXPECT_LE(RunUntilEvents(3), 62);
    lookupFails_ = true;
    EXPECT_LE(RunUntilEvents(4), 62);
    Run(200);
    EXPECT_EQ(events_, (std::vector<bool>{true, false, true, false}));
    EXPECT_GE(log.Count(engine::LogLevel::Error, "not a valid host name"), 3);
}

TEST_F(NetworkManagerTest, OfflineFromTheStartRaisesNothing) {
    lookupFails_ = true;
    NetworkManager& manager = Create();
    Run(300);
    EXPECT_FALSE(manager.HasConnection());
    EXPECT_TRUE(events_.empty());
    EXPECT_EQ(pings_, 0);
}

TEST_F(NetworkManagerTest, ChecksPauseWithTheGameWhileTheTimeScaleIsZero) {
    Create();
    Run(5);
    const int before = lookups_;
    engine::Time::SetTimeScale(0.0f);
    Run(300);
    EXPECT_EQ(lookups_, before);
    engine::Time::SetTimeScale(1.0f);
    Run(70);
    EXPECT_EQ(lookups_, before + 1);
}

TEST_F(NetworkManagerTest, EachCheckReleasesItsRequestBeforeTheNext) {
    Create();
    Run(130);
    EXPECT_EQ(pings_, lookups_);
    EXPECT_GE(lookups_, 3);
    EXPECT_EQ(lookupsWithAPingHeld_, 0);
    EXPECT_EQ(echo_.released, pings_);
}

TEST_F(NetworkManagerTest, ASecondServiceRemovesItselfAndTheFirstKeepsChecking) {
    NetworkManager& first = Create();
    engine::Object& second = engine::Object::Create("NetworkManager 2");
    second.AddComponent<NetworkManager>();
    EXPECT_FALSE(second.ActiveSelf());
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(NetworkManager::Instance(), &first);
    Run(70);
    EXPECT_EQ(lookups_, 2);
}

TEST(NetworkManagerDefaults, PingsAPublicHostUnlessTheSettingSaysOtherwise) {
    // Made without modules: no lookup can leave this machine.
    engine::Engine engine({.fixedStep = 1.0 / 60, .installModules = false});
    engine::LogCapture log;
    auto& manager = engine::Object::Create("NetworkManager").AddComponent<NetworkManager>();
    EXPECT_EQ(manager.PingHost(), NetworkManager::kDefaultPingHost);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no network facility"), 1);
    EXPECT_FALSE(manager.HasConnection());
}

}  // namespace
}  // namespace AppCore
