#include "appcore/integrations/network_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/host_lookup.h"
#include "engine/net/network.h"
#include "loopback_echo.h"

namespace AppCore {
namespace {

// The manager pings "localhost", which resolves to 127.0.0.1, through the loopback echo
// service; a failing lookup is a host name that fails without asking any server. Lookups run
// off the main thread; the helpers below let each one finish before the next frame, as a
// lookup on this machine does, so frame counts hold.
class NetworkManagerTest : public ::testing::Test {
protected:
    NetworkManagerTest() : engine_({.fixedStep = 1.0 / 60, .settings = {{"net.ping_host", "localhost"}}}) {
        engine::Network& network = engine::Network::Current();
        network.SetResolver([this](const std::string& host) {
            // On the lookup's own thread: the counters are atomic, and the cycle released its
            // last ping a second before it started this lookup.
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
        SettleLookups();
        return manager;
    }
    static void SettleLookups() {
        while (engine::Network::Current().LookupsInFlight() > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    // Runs frames until the event list has `count` entries; returns the frames it took.
    int RunUntilEvents(std::size_t count, int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine_.RunFrame();
            SettleLookups();
            if (events_.size() >= count) return frame;
        }
        return -1;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine_.RunFrame();
            SettleLookups();
        }
    }

    engine::Engine engine_;
    testing::LoopbackEchoService echo_;
    bool lookupFails_ = false;
    std::atomic<int> lookups_{0};
    int pings_ = 0;
    std::atomic<int> lookupsWithAPingHeld_{0};  // lookups that began while an earlier ping was unreleased
    std::vector<bool> events_;
};

TEST_F(NetworkManagerTest, OneEventPerChangeThroughReachableWithheldRegainedAndAFailedLookup) {
    engine::LogCapture log;
    NetworkManager& manager = Create();
    EXPECT_EQ(manager.PingHost(), "localhost");
    EXPECT_FALSE(manager.HasConnection());  // the lookup's answer is taken on a later frame
    EXPECT_EQ(RunUntilEvents(1), 1);
    EXPECT_TRUE(manager.HasConnection());
    Run(200);
    EXPECT_EQ(events_, std::vector<bool>{true});
    EXPECT_GE(lookups_, 3);  // one check per second keeps running while the state holds

    echo_.withhold = true;
    const int framesToLoss = RunUntilEvents(2);
    // The next check starts within a second, then waits more than 4999 ms for the reply.
    EXPECT_GT(framesToLoss, 300);
    EXPECT_LE(framesToLoss, 60 + 303);
    EXPECT_FALSE(manager.HasConnection());

    echo_.withhold = false;
    EXPECT_LE(RunUntilEvents(3), 63);
    lookupFails_ = true;
    EXPECT_LE(RunUntilEvents(4), 63);
    Run(200);
    EXPECT_EQ(events_, (std::vector<bool>{true, false, true, false}));
    EXPECT_GE(log.Count(engine::LogLevel::Error, "not a valid host name"), 3);
}

// A resolver that takes its time (no network, a slow server) holds no frame: the game runs on
// and the answer counts once it comes.
TEST_F(NetworkManagerTest, ASlowLookupDoesNotHoldTheGame) {
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    std::atomic<bool> gaveUp{false};
    engine::Network::Current().SetResolver([answered, &gaveUp](const std::string&) {
        // Bounded, so that a lookup on the main thread fails this test instead of hanging it.
        gaveUp = answered.wait_for(std::chrono::seconds(3)) != std::future_status::ready;
        return std::vector<std::string>{"127.0.0.1"};
    });
    engine::Object& object = engine::Object::Create("NetworkManager");
    NetworkManager& manager = object.AddComponent<NetworkManager>();
    manager.OnChangeInternetAvailability.Subscribe(this, [this](bool v) { events_.push_back(v); });
    for (int i = 0; i < 120; ++i)
        engine_.RunFrame();
    EXPECT_FALSE(manager.HasConnection());
    EXPECT_TRUE(events_.empty());
    answer.set_value();
    SettleLookups();
    EXPECT_FALSE(gaveUp);
    EXPECT_EQ(RunUntilEvents(1), 1);
    EXPECT_TRUE(manager.HasConnection());
}

// Where no echo request can be sent (echo sockets not permitted), the check reads offline at
// once instead of waiting five seconds for a reply that cannot come, and says why once.
TEST_F(NetworkManagerTest, AnEchoThatCannotBeSentIsSaidOnceAndReadsOfflineAtOnce) {
    engine::LogCapture log;
    engine::Network::Current().SetEchoFactory([this](const std::string&) {
        ++pings_;
        return std::make_unique<testing::RefusedEchoRequest>(
            "this system does not permit echo (ICMP datagram) sockets: Permission denied");
    });
    NetworkManager& manager = Create();
    Run(10 * 62);
    EXPECT_FALSE(manager.HasConnection());
    EXPECT_TRUE(events_.empty());
    EXPECT_GE(pings_, 9);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "does not permit echo"), 1);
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
