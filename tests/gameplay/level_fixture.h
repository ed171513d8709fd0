// Scene-level fixtures for the gameplay tests: the whole game started headless from the start
// scene with a fixed step, a fresh data folder, a test layout built here, and a scripted
// pointer the test drives frame by frame.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "support/temp_content.h"

namespace engine {
class ScriptedPointerSource;
}

namespace Velkar {
class LevelManager;
class Player;
class PlayerMovement;
}  // namespace Velkar

namespace velkar_test {

// A layout written as a template file: a straight main road along +Z and a straight finish
// road after it, with track objects placed by distance along a road and sideways offset.
class TestLayout {
public:
    TestLayout(float mainLength, float finishLength);

    TestLayout& Enemy(float along, float lateral, int need, int give, bool freeKill = false);
    TestLayout& Crystal(float along, float lateral);
    TestLayout& Springboard(float along, float lateral);
    TestLayout& Obstacle(float along, float lateral, float width = 1.0f);
    TestLayout& FinishFlags();
    TestLayout& FinishEnemy(float along, int need, float multiplier);
    TestLayout& Boss();

    nlohmann::json Json() const;

    float MainLength() const { return mainLength_; }
    float FinishStart() const { return mainLength_ + 3.0f; }

private:
    nlohmann::json Place(const std::string& templ, const std::string& name, float z, float x) const;

    float mainLength_;
    float finishLength_;
    std::vector<nlohmann::json> track_;
    bool boss_ = false;
};

struct LevelOptions {
    // Written to a file and played through the level manager's test switch; null: the
    // shipped layout list.
    std::shared_ptr<TestLayout> layout;
    // A layout file played through the test switch instead ("layouts/Level3").
    std::string layoutFile;
    // The autoplay bot drives the pointer instead of the test.
    bool autoplay = false;
    // A content folder played instead of the shipped one.
    std::string contentDir;
};

class LevelFixture {
public:
    explicit LevelFixture(LevelOptions options = {});
    ~LevelFixture();

    engine::Engine& Engine() { return *engine_; }
    // The data folder (store, logs).
    const TempContent& Data() const { return data_; }

    // Runs the start scene until the level scene has started (its first frame ran).
    void StartGame();
    void Frames(int count);
    // Runs frames until `done` holds; false when `maxFrames` ran out first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 3600);

    // The scripted pointer, in pixels from the bottom-left corner.
    void Tap();
    void Press(engine::Vec2 at);
    void Move(engine::Vec2 at);
    void Release();
    // Holds the pointer and drags it sideways by `pixels` over `frames` frames, then lets go.
    void Drag(float pixels, int frames);

    Velkar::LevelManager& Manager();
    Velkar::Player& ThePlayer();
    Velkar::PlayerMovement& Movement();

    int StoredLevel() const;
    int StoredMoney() const;
    std::vector<std::string> Haptics() const;
    // The last feedback type asked for, or "" for none.
    std::string LastHaptic() const;
    std::vector<std::string> Progressions() const;

    bool won = false;
    bool lost = false;

private:
    void Step();

    TempContent data_;
    TempContent layouts_;
    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedPointerSource* pointer_ = nullptr;
    engine::Vec2 at_{540.0f, 700.0f};
};

}  // namespace velkar_test
