// A haptics button clicked through the UI's pointer path plays its type once per click.
#include "appcore/integrations/taptic_button.h"

#include <gtest/gtest.h>

#include "appcore/integrations/taptic_manager.h"
#include "appcore/persistence/data_manager.h"
#include "appcore/persistence/json_manager.h"
#include "engine/core/engine.h"
#include "engine/input/screen.h"
#include "engine/sdk/haptics_package.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/ui_module.h"
#include "support/temp_content.h"

namespace AppCore {
namespace {

// Builds the whole chain from pointer to haptics package: settings name the client, the managers
// start, and a button on a canvas receives presses. The button's type is left unset, so the
// request shows its default.
TEST(TapticButtonTest, EachClickPlaysTheDefaultSelectionHapticOnce) {
    velkar_test::TempContent content;
    content.Write("services/EngineJsonClient.json",
                  R"({"name": "EngineJsonClient", "components": [{"type": "EngineJsonClient"}]})");
    content.Write("services/PackageTapticClient.json",
                  R"({"name": "PackageTapticClient", "components": [{"type": "PackageTapticClient"}]})");
    // Two adjacent raw strings join into one JSON object. Its service paths omit the .json ending
    // that the files written above carry.
    content.Write(
        "resources/AppCoreSettings.json",
        R"({"optionalManagers": {"jsonClient": "services/EngineJsonClient", "tapticEnabled": true, )"
        R"("tapticClient": "services/PackageTapticClient"}})");
    engine::Engine engine(engine::EngineOptions{
        .fixedStep = 1.0 / 60, .contentDir = content.Dir(), .dataDir = content.Dir() + "/data"});
    // The JSON and data managers are created first because the haptics manager relies on them.
    engine::Object::Create("JsonManager").AddComponent<JsonManager>();
    engine::Object::Create("DataManager").AddComponent<DataManager>();
    engine::Object::Create("TapticManager").AddComponent<TapticManager>();
    // The screen matches the canvas reference resolution, so canvas units and pointer pixels agree
    // and a press at 100, 100 lands on the button.
    engine::Screen::SetSize(1080, 2340);
    engine::Object& canvas = engine::Object::Create("Canvas");
    canvas.AddComponent<engine::ui::Canvas>().referenceResolution = {1080, 2340};
    engine::Object& button = engine::Object::Create("Button", canvas);
    auto& rect = button.AddComponent<engine::ui::Rect>();
    // Both anchors sit at the parent's zero corner, which makes the anchored position an offset
    // from that corner.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetAnchoredPosition({100, 100});
    button.AddComponent<engine::ui::Image>();
    button.AddComponent<TapticButton>();

    auto* ui = engine::ui::UiModule::Find();
    for (int i = 0; i < 2; ++i) {
        ui->PointerPressed({100, 100});
        ui->PointerReleased({100, 100});
    }
    ui->PointerPressed({100, 100});
    ui->PointerReleased({600, 600});  // released elsewhere: no click
    const auto& requests = engine::HapticsPackage::Current().Requests();
    // Three presses but two requests: the two full clicks count and the press released at 600, 600
    // adds nothing.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(static_cast<int>(requests[0].type), 0);  // the package's selection
}

}  // namespace
}  // namespace AppCore
