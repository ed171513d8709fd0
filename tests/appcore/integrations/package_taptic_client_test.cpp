/*
 * Feeds a table of haptic kinds through the client and compares the requests the haptics package
 * recorded, including the options sent with each one and the platforms the client claims to
 * support.
 */
#include "appcore/integrations/package_taptic_client.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace AppCore::SDKModules::Haptics {
namespace {

TEST(PackageTapticClient, MapsEachKindToThePackagesNumberingAndPlaysItOnceWithVibration) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    auto& client = engine::Object::Create("Client").AddComponent<PackageTapticClient>();
    // Both sides are plain integers, so the table can also hold values that name no kind, such as
    // -1 and 100, and cast them on the call.
    struct Case {
        int kind;
        int package;
    };
    // Light 4, medium 5, heavy 6, success 1, warning 2, failure 3, selection 0, soft 8,
    // anything else none (9); rigid (7) is never asked for.
    const Case cases[] = {{0, 4}, {1, 5}, {2, 6}, {3, 1},  {4, 2},  {5, 3},
                          {6, 0}, {7, 8}, {8, 9}, {-1, 9}, {100, 9}};
    for (const Case& c : cases)
        client.Call(static_cast<TapticType>(c.kind));
    const auto& requests = engine::HapticsPackage::Current().Requests();
    // Requests are matched to cases by position, so the counts must agree before the loop indexes
    // the table.
    ASSERT_EQ(requests.size(), std::size(cases));
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(static_cast<int>(requests[i].type), cases[i].package) << "kind " << cases[i].kind;
        EXPECT_TRUE(requests[i].fallbackVibration);
        EXPECT_FALSE(requests[i].controllerRumble);
        EXPECT_EQ(requests[i].host, "");
        EXPECT_EQ(requests[i].controllerIndex, -1);
    }
    EXPECT_EQ(client.AvailablePlatforms(),
              (std::vector<RuntimePlatform>{RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}));
}

}  // namespace
}  // namespace AppCore::SDKModules::Haptics
