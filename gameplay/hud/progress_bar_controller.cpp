/*
 * Drives the progress bar from the first road's follower. OnSceneStart sets the level number,
 * keeps a reference to that follower and subscribes Hide to the end of the main road; OnFrame then
 * turns distance into a share of the road's length. It needs a level manager whose layout is
 * already built.
 */
#include "gameplay/hud/progress_bar_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/saturating.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/path/player_path_follower.h"
#include "gameplay/services.h"
#include "ui/progress/progress_bar.h"

VELKAR_REFLECT(Velkar::ProgressBarController) {}

namespace Velkar {

LevelManager* ProgressBarController::levelManager() const {
    return LevelManager::Instance.Get();
}

void ProgressBarController::OnCreate() {
    progressBar = engine::Ref<DaradEzivoduvora::UI::ProgressBar>(
        GetObject().GetComponent<DaradEzivoduvora::UI::ProgressBar>());
}

void ProgressBarController::OnSceneStart() {
    DaradEzivoduvora::UI::ProgressBar* bar = progressBar.Get();
    if (!bar) {
        engine::log::Error("ProgressBarController on '{}': no ProgressBar on its object", GetObject().Path());
        return;
    }
    // Done before the level manager is looked up, so the number shows even when there is none.
    bar->SetLevelNumber(engine::SaturatingAdd(services::StoredLevel(), 1));  // stored from 0, shown from 1

    LevelManager* manager = levelManager();
    if (!manager) {
        engine::log::Error("ProgressBarController on '{}': no level manager in the scene",
                           GetObject().Path());
        return;
    }
    // Taken once, so the bar keeps measuring the first road after the player moves on to the next.
    // With no level built it stays empty and OnFrame does nothing.
    if (Level* level = manager->CurrentLevel())
        pathFollower = engine::Ref<PlayerPathFollower>(level->StartPlayerPathFollower());
    manager->OnMainRoadFinished.Subscribe(this, &ProgressBarController::Hide);
}

void ProgressBarController::OnFrame() {
    DaradEzivoduvora::UI::ProgressBar* bar = progressBar.Get();
    PlayerPathFollower* follower = pathFollower.Get();
    if (!bar || !follower) return;
    const float length = follower->Lenght();
    // Standing 30 along a road of 120 gives 0.25. A road without length reads 0 instead of
    // dividing by zero.
    const float progress = length > 0.0f ? std::clamp(follower->Distance() / length, 0.0f, 1.0f) : 0.0f;
    bar->SetValue(progress, 0.0f, std::nullopt);
}

void ProgressBarController::Hide() {
    DaradEzivoduvora::UI::ProgressBar* bar = progressBar.Get();
    if (!bar) return;
    // The punch completes after this call has returned, so the callback holds its own Ref and
    // checks it in case the bar is gone by then.
    engine::Ref<DaradEzivoduvora::UI::ProgressBar> barRef = progressBar;
    bar->PunchFinishEmblem().OnComplete([barRef] {
        if (barRef) barRef->Hide();
    });
}

}  // namespace Velkar
