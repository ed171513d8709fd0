/*
 * Checks that host names resolve to a list of address texts without repeats, and that malformed
 * names fail with a HostLookupError.
 */
#include "engine/net/host_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

TEST(HostLookup, ResolvesLoopbackNamesAndLiterals) {
    const std::vector<std::string> local = HostLookup::Resolve("localhost");
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(local.front(), "127.0.0.1");                              // IPv4 first
    EXPECT_EQ(std::count(local.begin(), local.end(), "127.0.0.1"), 1);  // each address once
    // An address literal comes back as its own single result.
    EXPECT_EQ(HostLookup::Resolve("127.0.0.1"), std::vector<std::string>{"127.0.0.1"});
}

TEST(HostLookup, MalformedNamesFailWithoutAskingAnyServer) {
    for (const char* bad : {"", "no..such..host", ".", "a b", "host/evil", "-", "name\n"}) {
        try {
            HostLookup::Resolve(bad);
            ADD_FAILURE() << "resolved: " << bad;
        } catch (const HostLookupError& error) {
            // The wording shows that the name itself was refused, as opposed to a lookup that
            // found nothing.
            EXPECT_NE(std::string(error.what()).find("not a valid host name"), std::string::npos)
                << error.what();
        }
    }
    // A DNS label holds at most 63 characters, so 64 is the shortest length that is too long.
    EXPECT_THROW(HostLookup::Resolve(std::string(64, 'a') + ".local"), HostLookupError);
}

}  // namespace
}  // namespace engine
