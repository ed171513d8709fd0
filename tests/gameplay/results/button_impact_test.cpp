// A result button with ButtonImpact, clicked as a person would: exactly one click sound and
// one light tap per click (the tap only while vibration is on); the scene's own listener on
// the button runs as well.
#include "gameplay/results/button_impact.h"
#include "appcore/integrations/taptic_manager.h"
#include "engine/ui/button.h"
#include "gameplay/sfx/sfx_manager.h"
#include "ui/ui_kit_fixture.h"

namespace {

using namespace ui_kit_test;

class ButtonImpactTest : public UiKitTest {
protected:
    void WriteContent() override { WriteServiceSettings(); }
};

TEST_F(ButtonImpactTest, EveryClickGivesOneSoundAndOneLightTap) {
    StartServices();
    StartAudioServices();
    auto click = MakeClip("button");
    engine::Object::Create("SFXManager").AddComponent<Velkar::SFXManager>().ButtonClip = click;
    engine::Object& object = ImageElement("Restart", {540, 400}, 300);
    auto& button = object.AddComponent<engine::ui::Button>();
    object.AddComponent<Velkar::ButtonImpact>();
    int restarts = 0;
    button.OnClick.Subscribe(&restarts, [&] { ++restarts; });

    Click({540, 400});
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(HapticsPlayed(), (std::vector<int>{4}));  // light impact
    EXPECT_EQ(ButtonSoundsPlaying(click), 1);

    Run(0.5);  // the clip has ended
    AppCore::TapticManager::Instance()->SetEnabled(false);
    Click({540, 400});
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(HapticsPlayed().size(), 1u);
    EXPECT_EQ(ButtonSoundsPlaying(click), 1);
}

}  // namespace
