#include "engine/net/internal/ping.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

// Loopback only. Where the system permits echo sockets the reply must come; where it does
// not, the request reports no reply and says why (the reachability service logs it).
TEST(Ping, EchoesOnLoopbackOrReportsWhyItCannot) {
    Ping first("127.0.0.1");
    if (first.Problem().empty()) {
        bool done = false;
        for (int i = 0; i < 2000 && !done; ++i) {
            done = first.IsDone();
            if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done);
        const int roundTrip = first.ElapsedMilliseconds();
        EXPECT_GE(roundTrip, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(first.ElapsedMilliseconds(), roundTrip);  // frozen once the reply came
    } else {
        EXPECT_FALSE(first.IsDone());
        EXPECT_NE(first.Problem().find("does not permit"), std::string::npos) << first.Problem();
    }
    first.Release();
    EXPECT_EQ(first.IsDone(), first.Problem().empty());
}

TEST(Ping, AnAddressThatIsNoIpAddressGetsNoReply) {
    Ping ping("localhost");
    EXPECT_FALSE(ping.IsDone());
    EXPECT_NE(ping.Problem().find("not an IP address"), std::string::npos);
    EXPECT_GE(ping.ElapsedMilliseconds(), 0);
    ping.Release();
    ping.Release();
}

}  // namespace
}  // namespace engine
