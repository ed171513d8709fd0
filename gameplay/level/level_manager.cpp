/*
 * Runs one play of a level from building its layout to storing its outcome. OnCreate claims
 * Instance and builds the layout, and OnSceneStart subscribes to the end of the main road and to
 * the player's death. That death ends the run through Win or Lose, and runEnded_ lets just the
 * first of them through. Coins and level live in the store behind services, which is written
 * before the matching event is raised so that listeners read the new values.
 */
#include "gameplay/level/level_manager.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/saturating.h"
#include "gameplay/finish/camera_controller.h"
#include "gameplay/level/layout_check.h"
#include "gameplay/level/level.h"
#include "gameplay/player/player.h"
#include "gameplay/services.h"
#include "gameplay/sfx/sfx_manager.h"

namespace Velkar {

engine::Ref<LevelManager> LevelManager::Instance;

VELKAR_REFLECT(Velkar::LevelManager) {
    type.Field<&LevelManager::cameraController>()
        .Field<&LevelManager::levels>(engine::kReadWhenUsed)
        .Field<&LevelManager::loadTestLevel>()
        .Field<&LevelManager::testLevel>()
        .Operation("Win", &LevelManager::Win)
        .Operation("AddMoney", &LevelManager::AddMoney)
        .Operation("Restart", &LevelManager::Restart);
}

int LevelManager::LayoutIndexFor(int storedLevel, int layoutCount) {
    // Also keeps the modulo below from dividing by zero.
    if (layoutCount <= 0) return -1;
    // A damaged store could hold a negative level; still pick a layout from the list.
    int index = storedLevel % layoutCount;
    // In C++ the remainder takes the sign of the dividend: with 5 layouts, level 7 gives 2, while
    // -7 gives -2 and is moved up to 3.
    return index < 0 ? index + layoutCount : index;
}

void LevelManager::OnCreate() {
    // A second manager removes itself before loading anything, so the first keeps its level and
    // its subscribers.
    if (Instance) {
        engine::Destroy(GetObject());
        return;
    }
    Instance = engine::Ref<LevelManager>(this);
    player_ = engine::FindFirstActive<Velkar::Player>();
    LoadLevel();
}

void LevelManager::LoadLevel() {
    // The command line's --test-layout is the designer's test switch.
    const std::string testLayout = engine::Engine::Current().Options().Setting("testLayout");
    if (!testLayout.empty()) {
        testLevel = engine::Engine::Current().Load<engine::Template>(testLayout);
        loadTestLevel = true;
    }

    std::shared_ptr<engine::Template> layout;
    // The switch alone is not enough: without a test layout set, the run falls back to the list.
    if (loadTestLevel && testLevel) {
        layout = testLevel;
        currentLayoutIndex_ = -1;
        currentLayoutPath_ = testLevel->Path();
    } else {
        int index = LayoutIndexFor(services::StoredLevel(), static_cast<int>(levels.size()));
        if (index < 0) {
            engine::log::Error(
                "LevelManager: the level list is empty and no test level is set; no level is built.");
            return;
        }
        layout = levels[static_cast<std::size_t>(index)];
        currentLayoutIndex_ = index;
        if (!layout) {
            engine::log::Error("LevelManager: levels[{}] is not set; no level is built.", index);
            return;
        }
        currentLayoutPath_ = layout->Path();
    }
    // Throws on an unplayable layout, so it has to come before the build; currentLevel_ is then
    // still empty.
    CheckLayout(*layout);
    // A layout is built once a run: its stored tree itself becomes the level.
    engine::Object& built =
        engine::InstantiateOnce(*layout, engine::Vec3(0.0f), engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    currentLevel_ = built.GetComponent<Velkar::Level>();
}

void LevelManager::OnSceneStart() {
    OnMainRoadFinished.Subscribe(
        this, [this] { playerAtFinishRoad_ = true; }, this);
    if (Velkar::Player* player = player_.Get()) player->OnDie.Subscribe(this, &LevelManager::OnPlayerDie);
}

void LevelManager::OnPlayerDie() {
    // A win also arrives as a death: what counts is whether the main road was finished before it.
    if (playerAtFinishRoad_) {
        Win();
    } else {
        Lose();
    }
}

void LevelManager::Win() {
    // A second end would store the level twice (skipping a layout) and pay the bonus twice.
    if (runEnded_) return;
    // Set before the calls below, because AddMoney raises an event and a listener that ended the
    // run again would get past the check above.
    runEnded_ = true;
    const int level = services::StoredLevel();
    services::SendCompleteLevel(level);
    // Single precision on purpose: the bonus is the float product minus the run's own coins,
    // truncated toward zero.
    const float earned = static_cast<float>(EarnedMoneys);
    // With a multiplier of 1.5 and 25 coins this is 37.5 - 25 = 12.5, paid as 12. A multiplier of
    // 1 pays 0.
    const float bonus = MoneyMultiplier * earned - earned;
    AddMoney(engine::SaturatingTruncate(bonus));
    services::SetStoredLevel(engine::SaturatingAdd(level, 1));
    services::Haptic(AppCore::TapticType::NotificationSuccess);
    services::PlaySound(services::Clip(&SFXManager::WinClip), 1.0f, 1.0f);
    OnWin.Raise();
}

void LevelManager::AddMoney(int count) {
    services::SetStoredMoney(engine::SaturatingAdd(services::StoredMoney(), count));
    OnMoneyCountChanged.Raise();
}

void LevelManager::Lose() {
    if (runEnded_) return;
    runEnded_ = true;
    // The stored level is left as it is, so the next run picks the same layout from the list,
    // where a win moves on by one.
    services::SendFailLevel(services::StoredLevel());
    services::Haptic(AppCore::TapticType::NotificationError);
    OnLose.Raise();
}

void LevelManager::Restart() {
    services::ChangeToLevelScene();
}

}  // namespace Velkar
