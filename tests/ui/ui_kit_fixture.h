// A headless engine with one screen canvas (1 canvas unit = 1 pixel), for UI kit tests.
// Clicks go through the UI's pointer path, as a person's finger would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "appcore/audio/audio_group_manager.h"
#include "appcore/audio/audio_settings_manager.h"
#include "appcore/audio/audio_stream.h"
#include "appcore/audio/audio_stream_manager.h"
#include "appcore/foundation/time_manager.h"
#include "appcore/integrations/taptic_manager.h"
#include "appcore/persistence/data_manager.h"
#include "appcore/persistence/json_manager.h"
#include "appcore/utilities/pool.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/input/screen.h"
#include "engine/sdk/haptics_package.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_module.h"
#include "support/set_field.h"
#include "support/temp_content.h"
#include "ui/buttons/image_sprite_toggle.h"

namespace ui_kit_test {

using velkar_test::SetField;

template <class T>
engine::Ref<T> RefTo(T& target) {
    return engine::Ref<T>(&target);
}

class UiKitTest : public ::testing::Test {
protected:
    static constexpr double kStep = 1.0 / 60;

    velkar_test::TempContent content;
    std::unique_ptr<engine::Engine> engine;
    engine::ui::UiModule* ui = nullptr;
    engine::Object* canvas = nullptr;

    void SetUp() override {
        content.Write("fonts/DejaVuSans-Bold.ttf", ReadFont());
        WriteContent();
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{
            .fixedStep = kStep, .contentDir = content.Dir(), .dataDir = content.Dir() + "/data"});
        ui = engine::ui::UiModule::Find();
        ASSERT_NE(ui, nullptr);
        engine::Screen::SetSize(1080, 2340);
        canvas = &engine::Object::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>().referenceResolution = {1080, 2340};
    }

    // Content the test needs before the engine starts.
    virtual void WriteContent() {}

    // The framework services the switches stand on: JSON, data (device store) and haptics
    // through the desktop haptics package. Call WriteServiceSettings from WriteContent.
    void WriteServiceSettings(bool tapticEnabled = true) {
        content.Write("services/EngineJsonClient.json",
                      R"({"name": "EngineJsonClient", "components": [{"type": "EngineJsonClient"}]})");
        content.Write("services/PackageTapticClient.json",
                      R"({"name": "PackageTapticClient", "components": [{"type": "PackageTapticClient"}]})");
        content.Write("resources/AppCoreSettings.json",
                      std::string(R"({"optionalManagers": {"jsonClient": "services/EngineJsonClient", )") +
                          R"("tapticEnabled": )" + (tapticEnabled ? "true" : "false") +
                          R"(, "tapticClient": "services/PackageTapticClient"}})");
    }
    void StartServices() {
        engine::Object::Create("JsonManager").AddComponent<AppCore::JsonManager>();
        engine::Object::Create("DataManager").AddComponent<AppCore::DataManager>();
        engine::Object::Create("TapticManager").AddComponent<AppCore::TapticManager>();
    }
    // The audio services, after StartServices.
    void StartAudioServices() {
        engine::Object::Create("TimeManager").AddComponent<AppCore::TimeManager>();
        engine::Object::Create("AudioGroupManager").AddComponent<AppCore::AudioGroupManager>();
        engine::Object::Create("AudioSettingsManager").AddComponent<AppCore::AudioSettingsManager>();
        engine::Object::Create("AudioStreamManager").AddComponent<AppCore::AudioStreamManager>();
    }
    // A quiet clip of 0.2 s made in memory.
    static std::shared_ptr<engine::AudioClip> MakeClip(std::string name) {
        std::vector<float> samples(200, 0.25f);
        return std::make_shared<engine::AudioClip>(std::move(name), std::move(samples), 1, 1000);
    }
    // How many pooled streams are handed out playing this clip now.
    static int ButtonSoundsPlaying(const std::shared_ptr<engine::AudioClip>& clip) {
        auto* manager = static_cast<AppCore::AudioStreamManager*>(AppCore::AudioStreamManager::Instance());
        if (!manager || !manager->StreamPool()) return 0;
        int playing = 0;
        for (const engine::Ref<engine::Object>& item : manager->StreamPool()->ActiveItems()) {
            auto* stream = item ? item->GetComponent<AppCore::AudioStream>() : nullptr;
            if (stream && stream->Clip() == clip) ++playing;
        }
        return playing;
    }

    // The haptic feedback types played so far, by the package's numbers.
    static std::vector<int> HapticsPlayed() {
        std::vector<int> played;
        for (const engine::HapticRequest& request : engine::HapticsPackage::Current().Requests())
            played.push_back(static_cast<int>(request.type));
        return played;
    }

    static std::string ReadFont() {
        std::ifstream in(std::string(VELKAR_SOURCE_DIR) + "/content/fonts/DejaVuSans-Bold.ttf",
                         std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A rect anchored at the canvas's bottom-left corner, centred at `center`.
    engine::Object& Element(const std::string& name, engine::Vec2 center = {0, 0}, float size = 100,
                            engine::Object* parent = nullptr) {
        engine::Object& object = engine::Object::Create(name, parent ? *parent : *canvas);
        auto& rect = object.AddComponent<engine::ui::Rect>();
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetAnchoredPosition(center);
        rect.SetSizeDelta({size, size});
        return object;
    }
    engine::Object& ImageElement(const std::string& name, engine::Vec2 center, float size = 100,
                                 engine::Object* parent = nullptr) {
        engine::Object& object = Element(name, center, size, parent);
        object.AddComponent<engine::ui::Image>();
        return object;
    }

    // A settings switch as scenes build one: an image showing a green on sprite, its sprite
    // toggle with a red off sprite, a toggle control and the switch component, all on the
    // object before it comes to life.
    template <class Switch>
    engine::Object& SpriteSwitch(const std::string& name, engine::Vec2 center, float size) {
        engine::Object& object = ImageElement(name, center, size);
        object.SetActive(false);
        auto on = std::make_shared<engine::ui::Sprite>(1, 1, std::vector<std::uint8_t>{0, 255, 0, 255});
        auto off = std::make_shared<engine::ui::Sprite>(1, 1, std::vector<std::uint8_t>{255, 0, 0, 255});
        object.GetComponent<engine::ui::Image>()->SetSprite(on);
        SetField(object.AddComponent<DaradEzivoduvora::UI::ImageSpriteToggle>(), "_offTogglSprite", off);
        object.AddComponent<engine::ui::Toggle>();
        object.AddComponent<Switch>();
        object.SetActive(true);
        return object;
    }

    void Click(engine::Vec2 at) {
        ui->PointerPressed(at);
        ui->PointerReleased(at);
    }

    // Runs whole frames covering `seconds` of real time (rounded to the nearest frame).
    void Run(double seconds) {
        const long frames = std::lround(seconds / kStep);
        for (long i = 0; i < frames; ++i)
            engine->RunFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine->RunFrame();
    }
};

}  // namespace ui_kit_test
