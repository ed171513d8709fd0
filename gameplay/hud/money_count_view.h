// Velkar::MoneyCountView: the stored coin total on the HUD; every change of the total also
// floats the difference (white gain, red loss).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/text_label.h"

namespace DaradEzivoduvora::UI {
class FloatingTextSpawner;
}

namespace Velkar {

class LevelManager;

class MoneyCountView : public engine::Component {
    VELKAR_REFLECTED(MoneyCountView);

public:
    engine::Ref<DaradEzivoduvora::UI::FloatingTextSpawner> floatingTextSpawner;
    engine::Ref<engine::ui::TextLabel> textDisplay;  // the label of its own object
    int prevMoneyCount = 0;

    void OnCreate() override;
    void OnSceneStart() override;

private:
    LevelManager* levelManager() const;
    void UpdateMoneyCountView();
};

}  // namespace Velkar
