// Velkar::ProgressBarController: feeds the HUD progress bar with the level number and the
// player's progress along the layout's first road; when the player leaves that road it
// punches the finish emblem and then slides the bar away.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace DaradEzivoduvora::UI {
class ProgressBar;
}

namespace Velkar {

class LevelManager;
class PlayerPathFollower;

class ProgressBarController : public engine::Component {
    VELKAR_REFLECTED(ProgressBarController);

public:
    engine::Ref<DaradEzivoduvora::UI::ProgressBar> progressBar;  // on its own object
    engine::Ref<PlayerPathFollower> pathFollower;                // the first road's follower

    void OnCreate() override;
    void OnSceneStart() override;
    void OnFrame() override;

private:
    LevelManager* levelManager() const;
    void Hide();
};

}  // namespace Velkar
