// Where a world point lies for a UI element: the main camera's screen pixels with the depth;
// an element whose parent is no UI rectangle is refused by name.
#include "appcore/utilities/canvas_extensions.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace AppCore {
namespace {

TEST(CanvasExtensionsTest, AWorldPointLandsOnTheScreenWhereTheMainCameraSeesIt) {
    engine::Engine engine({.fixedStep = 1.0 / 60});
    engine::Screen::SetSize(1080, 2340);
    engine::Object::Create("Camera").AddComponent<engine::Camera>();
    engine::Object& canvas = engine::Object::Create("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::Rect>();
    engine::Object& label = engine::Object::Create("Label", canvas);
    auto& rect = label.AddComponent<engine::ui::Rect>();

    const engine::Vec3 ahead = CanvasExtensions::GetRectPositionFromWorldPosition({0, 0, 10}, rect);
    EXPECT_NEAR(ahead.x, 540.0f, 0.01f);
    EXPECT_NEAR(ahead.y, 1170.0f, 0.01f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-3f);
    const engine::Vec3 above = CanvasExtensions::GetRectPositionFromWorldPosition({0, 2, 10}, rect);
    EXPECT_GT(above.y, 1170.0f);

    engine::Object& loose = engine::Object::Create("Loose");
    auto& looseRect = loose.AddComponent<engine::ui::Rect>();
    try {
        CanvasExtensions::GetRectPositionFromWorldPosition({0, 0, 10}, looseRect);
        FAIL() << "no error for an element without a UI parent";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("Loose"), std::string::npos);
    }
}

}  // namespace
}  // namespace AppCore
