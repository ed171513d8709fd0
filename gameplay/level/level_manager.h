// The hub of one run in the level scene: builds the layout chosen by the stored level, carries
// the run's coins and multiplier, raises the run's events and decides win or loss.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object_tree.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace Velkar {

class CameraController;
class Level;
class Player;

class LevelManager : public engine::Component {
    VELKAR_REFLECTED(LevelManager);

public:
    // Absent once the level scene that held it is gone.
    static engine::Ref<LevelManager> Instance;

    engine::Event<> OnMoneyCountChanged;
    // A crystal of the run picked up, where it was.
    engine::Event<engine::Vec3> OnCrystalCollected;
    engine::Event<> OnMainRoadFinished;
    engine::Event<> OnWin;
    engine::Event<> OnLose;

    // Coin multiplier of this run; the last finish enemy killed sets it.
    float MoneyMultiplier = 1.0f;
    // Coins collected during this run.
    int EarnedMoneys = 0;

    engine::Ref<Velkar::CameraController> cameraController;
    // The layouts in play order; each is read when it is first played.
    std::vector<std::shared_ptr<engine::Template>> levels;
    bool loadTestLevel = false;
    std::shared_ptr<engine::Template> testLevel;

    Velkar::Player* Player() const { return player_.Get(); }
    Velkar::Level* CurrentLevel() const { return currentLevel_.Get(); }
    bool PlayerAtFinishRoad() const { return playerAtFinishRoad_; }
    // True once Win or Lose ran: a run ends once, and a later call does nothing.
    bool RunEnded() const { return runEnded_; }
    Velkar::CameraController* CameraController() const { return cameraController.Get(); }

    // Which layout this run built: its index in `levels`, or -1 for the test layout (then
    // CurrentLayoutPath names it).
    int CurrentLayoutIndex() const { return currentLayoutIndex_; }
    const std::string& CurrentLayoutPath() const { return currentLayoutPath_; }

    void Win();
    void AddMoney(int count);
    void Restart();

    // levels[storedLevel mod count]; the stored level is never negative.
    static int LayoutIndexFor(int storedLevel, int layoutCount);

    void OnCreate() override;
    void OnSceneStart() override;

private:
    void LoadLevel();
    void Lose();
    void OnPlayerDie();

    engine::Ref<Velkar::Player> player_;
    engine::Ref<Velkar::Level> currentLevel_;
    bool playerAtFinishRoad_ = false;
    bool runEnded_ = false;
    int currentLayoutIndex_ = -1;
    std::string currentLayoutPath_;
};

}  // namespace Velkar
