/*
 * Checks the camera's conversions between world, screen and viewport space, and which camera
 * counts as the main one. Points are projected out and brought back through the inverse call or a
 * ray, so many poses can be tried without working out matrices; a second test then pins absolute
 * pixel positions. The fixture gives each test its own engine and a fixed screen size, which the
 * expected pixels depend on.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/screen.h"
#include "support/fixed_step_options.h"

namespace {

using engine::Camera;
using engine::Object;
using engine::Vec3;

class CameraTest : public ::testing::Test {
protected:
    // Runs after the engine member is built. With this size the middle of the screen is (540,
    // 960), the point the pixel test expects.
    CameraTest() { engine::Screen::SetSize(1080, 1920); }
    ~CameraTest() override { engine::Screen::SetSize(1080, 2340); }
    engine::Engine engine{velkar_test::FixedStepOptions()};
};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, ProjectionsRoundTrip) {
    struct Pose {
        Vec3 position;
        Vec3 euler;
        float fov;
    };
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, 60.0f},
                          {{0, 8, -6}, {35, 0, 0}, 60.0f},
                          {{3, -2, 10}, {10, 200, 15}, 40.0f},
                          {{-5, 4, 1}, {-20, 45, 0}, 90.0f}};
    const Vec3 points[] = {{0, 0, 5}, {1.5f, -2, 20}, {-3, 4, 12}, {0.2f, 0.1f, 0.5f}, {10, 10, 100}};
    for (const Pose& pose : poses) {
        Object& object = Object::Create("Camera");
        object.SetPosition(pose.position);
        object.SetEulerAngles(pose.euler);
        auto& camera = object.AddComponent<Camera>();
        camera.fieldOfView = pose.fov;
        for (const Vec3& local : points) {
            // Points given in front of the camera, in its view space.
            const Vec3 world = object.TransformPoint(local);
            SCOPED_TRACE(testing::Message()
                         << "camera at " << pose.position.x << "," << pose.position.y << ","
                         << pose.position.z << " point " << local.x << "," << local.y << "," << local.z);
            const Vec3 screen = camera.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << "z is the distance in front of the camera";
            // The tolerance grows with depth: 0.001 up to one metre, 0.1 for the point at depth
            // 100.
            ExpectNear(camera.ScreenToWorldPoint(screen), world, 1e-3f * std::max(1.0f, local.z));
            const Vec3 viewport = camera.WorldToViewportPoint(world);
            ExpectNear(camera.ViewportToWorldPoint(viewport), world, 1e-3f * std::max(1.0f, local.z));
            const engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
            // With a unit direction this is the distance along the ray to the foot of the
            // perpendicular from the point, so the next check measures how far the ray misses it.
            const float along = glm::dot(world - ray.origin, ray.direction);
            ExpectNear(ray.At(along), world, 1e-3f * std::max(1.0f, local.z));
        }
        engine::Destroy(object);
        engine.RunFrame();
    }
}

TEST_F(CameraTest, ScreenPointsArePixelsFromTheBottomLeft) {
    Object& object = Object::Create("Camera");
    auto& camera = object.AddComponent<Camera>();
    camera.fieldOfView = 90.0f;  // at distance d the view spans ±d vertically
    ExpectNear(camera.WorldToScreenPoint({0, 0, 10}), {540, 960, 10}, 1e-2f);
    ExpectNear(camera.WorldToScreenPoint({0, 10, 10}), {540, 1920, 10}, 1e-2f);
    // The view is narrower than it is high: 10 * 1080 / 1920 = 5.625 to each side at distance 10.
    const float halfWidth = 10.0f * 1080.0f / 1920.0f;
    ExpectNear(camera.WorldToScreenPoint({-halfWidth, -10, 10}), {0, 0, 10}, 1e-2f);
    ExpectNear(camera.WorldToViewportPoint({halfWidth, 0, 10}), {1, 0.5f, 10}, 1e-5f);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -4}).z, 0.0f) << "behind the camera";

    engine::Screen::SetSize(1000, 1000);
    // The same camera must pick up the new size. With a square screen the half width equals the
    // half height, so (10, 10) lands in the top right corner.
    ExpectNear(camera.WorldToScreenPoint({10, 10, 10}), {1000, 1000, 10}, 1e-2f);
}

TEST_F(CameraTest, MainIsTheFirstActiveCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Object& off = Object::Create("Off");
    off.AddComponent<Camera>();
    // Created first but inactive, so creation order alone must not make it the main camera.
    off.SetActive(false);
    Object& on = Object::Create("On");
    auto& camera = on.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &camera);
}

}  // namespace
