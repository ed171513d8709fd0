#include "engine/net/network.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/net/host_lookup.h"

namespace engine {
namespace {

class AnsweredEcho final : public EchoRequest {
public:
    bool IsDone() override { return true; }
    int ElapsedMilliseconds() const override { return 3; }
    void Release() override {}
    const std::string& Problem() const override { return problem_; }

private:
    std::string problem_;
};

// The answer of a lookup, waited for as the reachability service does once a frame.
HostLookupRequest& Answer(const std::shared_ptr<HostLookupRequest>& lookup) {
    while (!lookup->IsDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return *lookup;
}

TEST(Network, GoesToTheSystemUnlessAStandInIsPluggedIn) {
    Engine engine({.fixedStep = 1.0 / 60});
    Network& network = Network::Current();
    EXPECT_EQ(Answer(network.StartLookup("localhost")).Addresses().front(), "127.0.0.1");
    // Kept in a local because Answer returns a reference into the request. In the one-line checks
    // the temporary handle lives until the end of the full expression, which is long enough.
    const std::shared_ptr<HostLookupRequest> lookup = network.StartLookup("bad..name");
    const HostLookupRequest& failed = Answer(lookup);
    EXPECT_TRUE(failed.Addresses().empty());
    EXPECT_NE(failed.Error().find("not a valid host name"), std::string::npos) << failed.Error();
    EXPECT_NE(network.StartEcho("not an address")->Problem(), "");

    // The host comes back as the second address, so the check for "x" shows that the name reached
    // this resolver.
    network.SetResolver([](const std::string& host) { return std::vector<std::string>{"10.0.0.1", host}; });
    network.SetEchoFactory([](const std::string&) { return std::make_unique<AnsweredEcho>(); });
    EXPECT_EQ(Answer(network.StartLookup("x")).Addresses(), (std::vector<std::string>{"10.0.0.1", "x"}));
    EXPECT_TRUE(network.StartEcho("10.0.0.1")->IsDone());

    network.SetResolver({});
    EXPECT_EQ(Answer(network.StartLookup("localhost")).Addresses().front(), "127.0.0.1");
    EXPECT_EQ(network.LookupsInFlight(), 0);
}

// A lookup the resolver sits on is counted in flight, and its answer still comes after the
// caller has let go of it.
TEST(Network, ALookupRunsOffTheCallersThread) {
    Engine engine({.fixedStep = 1.0 / 60});
    Network& network = Network::Current();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> onTheCallersThread{false};
    // The flag is captured by reference, so this test may not return while the resolver still
    // runs. The time limit on the wait keeps a resolver run on the caller's own thread from
    // blocking for good.
    network.SetResolver([released, caller, &onTheCallersThread](const std::string&) {
        onTheCallersThread = std::this_thread::get_id() == caller;
        released.wait_for(std::chrono::seconds(10));
        return std::vector<std::string>{"10.0.0.2"};
    });
    std::shared_ptr<HostLookupRequest> lookup = network.StartLookup("slow");
    EXPECT_FALSE(lookup->IsDone());
    EXPECT_EQ(network.LookupsInFlight(), 1);
    lookup.reset();
    EXPECT_EQ(network.LookupsInFlight(), 1);
    release.set_value();
    while (network.LookupsInFlight() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(onTheCallersThread);
}

}  // namespace
}  // namespace engine
