// Velkar::CanvasManager: answers the end of a run. A loss gives 1.5 real seconds of half-speed
// slow motion, then the lose page; a win fades the win page in, pops its objects in one after
// another, shows the multiplier and counts the coins earned up from 0.
#pragma once

#include <vector>

#include "appcore/foundation/slow_motion.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/tween/sequence.h"
#include "engine/ui/text_label.h"

namespace DaradEzivoduvora::UI {
class BasePage;
class EarnedCoinsPanel;
}  // namespace DaradEzivoduvora::UI

namespace Velkar {

class LevelManager;

class CanvasManager : public engine::Component {
    VELKAR_REFLECTED(CanvasManager);

public:
    engine::Ref<DaradEzivoduvora::UI::BasePage> winPage;
    engine::Ref<DaradEzivoduvora::UI::BasePage> losePage;
    engine::Ref<DaradEzivoduvora::UI::EarnedCoinsPanel> earnedCoinsPanel;
    engine::Ref<engine::ui::TextLabel> moneyMultiplierDisplay;
    std::vector<engine::Ref<engine::Object>> winAnimatedObjects;  // pop in, in this order
    engine::Sequence winAnimSequence;

    void OnSceneStart() override;
    void OnDestroyed() override;

private:
    LevelManager* levelManager() const;
    void OpenWinPage();
    void OpenLosePage();

    // The half speed before the lose page; it ends with this component at the latest.
    AppCore::SlowMotion loseSlowMotion_;
};

}  // namespace Velkar
