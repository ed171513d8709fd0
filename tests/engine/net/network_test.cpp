#include "engine/net/network.h"

#include <gtest/gtest.h>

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

TEST(Network, GoesToTheSystemUnlessAStandInIsPluggedIn) {
    Engine engine({.fixedStep = 1.0 / 60});
    Network& network = Network::Current();
    EXPECT_EQ(network.Resolve("localhost").front(), "127.0.0.1");
    EXPECT_THROW(network.Resolve("bad..name"), HostLookupError);
    EXPECT_NE(network.StartEcho("not an address")->Problem(), "");

    network.SetResolver([](const std::string& host) { return std::vector<std::string>{"10.0.0.1", host}; });
    network.SetEchoFactory([](const std::string&) { return std::make_unique<AnsweredEcho>(); });
    EXPECT_EQ(network.Resolve("x"), (std::vector<std::string>{"10.0.0.1", "x"}));
    EXPECT_TRUE(network.StartEcho("10.0.0.1")->IsDone());

    network.SetResolver({});
    EXPECT_EQ(network.Resolve("localhost").front(), "127.0.0.1");
}

}  // namespace
}  // namespace engine
