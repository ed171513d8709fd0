/*
 * Builds small level layouts as JSON and runs the game on them without a real pointer or audio
 * device. TestLayout gathers the pieces on the track and turns them into one layout object, which
 * LevelFixture writes to a file and names in the engine's settings before creating the engine.
 * StartGame must come first: it loads the first scene and waits for the level manager, through
 * which the player and its movement are reached. Pointer calls only schedule input for the next
 * frame, so a frame has to be run before they take effect.
 */
#include "gameplay/level_fixture.h"

#include <fstream>

#include "appcore/persistence/data_container.h"
#include "appcore/persistence/data_manager.h"
#include "engine/core/object.h"
#include "engine/input/input_module.h"
#include "engine/input/scripted_pointer_source.h"
#include "engine/sdk/analytics_sdk.h"
#include "engine/sdk/haptics_package.h"
#include "gameplay/headless/autoplay_bot.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/player/player.h"
#include "gameplay/player/player_movement.h"

namespace velkar_test {

using nlohmann::json;

namespace {

json Vec(float x, float y, float z) {
    return json::array({x, y, z});
}

// A straight road of two points along z, with the follower that runs it as a child. The follower
// finds its shape by the road's id and the road after it by next, which is JSON so that it can be
// either a follower's id or null on the last road.
json Road(const std::string& name, int id, int followerId, float startZ, float length, json next) {
    return {{"name", name},
            {"id", id},
            {"components",
             {{{"type", "SplineShape"}, {"points", {Vec(0, 0, startZ), Vec(0, 0, startZ + length)}}}}},
            {"children",
             {{{"name", "Follower"},
               {"id", followerId},
               {"position", Vec(0, 0, startZ)},
               {"components",
                {{{"type", "PlayerPathFollower"}, {"target", id}, {"nextConnectedPathFollower", next}}}}}}}};
}

}  // namespace

TestLayout::TestLayout(float mainLength, float finishLength)
    : mainLength_(mainLength), finishLength_(finishLength) {}

// Takes z before x, since callers give the distance along the road first, and writes them as (x,
// 0, z). Pieces are turned half round by default; springboards and flags set the turn back to
// zero.
json TestLayout::Place(const std::string& templ, const std::string& name, float z, float x) const {
    return {{"template", templ}, {"name", name}, {"position", Vec(x, 0, z)}, {"rotation", Vec(0, 180, 0)}};
}

// The number in the name is the count of pieces placed so far, of whatever kind, so names on one
// track do not repeat.
TestLayout& TestLayout::Enemy(float along, float lateral, int need, int give, bool freeKill) {
    json enemy = Place("templates/Enemy", "Enemy " + std::to_string(track_.size()), along, lateral);
    enemy["overrides"] = {
        {"",
         {{"Enemy", {{"needLevelToKill", need}, {"giveLevelsForKilling", give}, {"freeKill", freeKill}}}}}};
    track_.push_back(enemy);
    return *this;
}

TestLayout& TestLayout::Crystal(float along, float lateral) {
    json crystal = Place("templates/Crystal", "Crystal " + std::to_string(track_.size()), along, lateral);
    // Place puts everything on the ground; crystals float 0.6 above it.
    crystal["position"] = Vec(lateral, 0.6f, along);
    track_.push_back(crystal);
    return *this;
}

TestLayout& TestLayout::Springboard(float along, float lateral) {
    track_.push_back(
        Place("templates/Tramplin", "Springboard " + std::to_string(track_.size()), along, lateral));
    track_.back()["rotation"] = Vec(0, 0, 0);
    return *this;
}

TestLayout& TestLayout::Obstacle(float along, float lateral, float width) {
    json obstacle = Place("templates/Obstacle", "Obstacle " + std::to_string(track_.size()), along, lateral);
    obstacle["scale"] = Vec(width, 1, 0.6f);
    track_.push_back(obstacle);
    return *this;
}

TestLayout& TestLayout::FinishFlags() {
    // Placed 1.5 before the end of the main road: on a road 30 long, at 28.5.
    json flags = Place("templates/FinishFlags", "FinishFlags", mainLength_ - 1.5f, 0);
    flags["rotation"] = Vec(0, 0, 0);
    track_.push_back(flags);
    return *this;
}

// Unlike the other pieces, along is counted from the start of the finish road. It may be negative,
// which puts the enemy before that start.
TestLayout& TestLayout::FinishEnemy(float along, int need, float multiplier) {
    json enemy = Place("templates/FinishEnemy", "FinishEnemy " + std::to_string(track_.size()),
                       FinishStart() + along, 0);
    enemy["overrides"] = {
        {"",
         {{"FinishEnemy",
           {{"needLevelToKill", need}, {"giveLevelsForKilling", 1}, {"moneyMultiplier", multiplier}}}}}};
    track_.push_back(enemy);
    return *this;
}

TestLayout& TestLayout::Boss() {
    // Only noted here and placed by Json, so calling it twice still gives one finish.
    boss_ = true;
    return *this;
}

// The ids tie the parts together: the level starts on follower 3, whose road leads to follower 5
// on the finish road, where the chain ends with null. Id 6 is the final point. An id changed in
// one place must be changed wherever it is referred to.
json TestLayout::Json() const {
    const float finishStart = FinishStart();
    // A copy, so that the finish is not added to the stored track and Json can be called again
    // with the same result.
    json track = track_;
    if (boss_) {
        // The finish stands 5 past the end of the road and the final point 2.5 past it, halfway
        // between the two.
        json finish = Place("templates/Finish", "Finish", finishStart + finishLength_ + 5.0f, 0);
        track.push_back(finish);
    }
    return {
        {"name", "Test layout"},
        {"id", 1},
        {"components", {{{"type", "Level"}, {"startPlayerPathFollower", 3}, {"finalPoint", 6}}}},
        {"children",
         {Road("MainRoad", 2, 3, 0, mainLength_, 5),
          Road("FinishRoad", 4, 5, finishStart, finishLength_, nullptr),
          {{"name", "FinalPoint"}, {"id", 6}, {"position", Vec(0, 0, finishStart + finishLength_ + 2.5f)}},
          {{"name", "Track"}, {"children", track}}}}};
}

LevelFixture::LevelFixture(LevelOptions options) {
    engine::EngineOptions engineOptions;
    // A fixed step makes runs repeatable and lets tests count time in frames: 60 frames are one
    // second.
    engineOptions.fixedStep = 1.0 / 60;
    engineOptions.dataDir = data_.Dir();
    engineOptions.settings["audio"] = "virtual";
    engineOptions.contentDir = options.contentDir;
    // A built layout wins over a named file. With neither, the setting is left out and the game
    // picks the layout by the stored level.
    if (options.layout) {
        layouts_.Write("Test.json", options.layout->Json().dump(1));
        engineOptions.settings["testLayout"] = (layouts_.Root() / "Test.json").string();
    } else if (!options.layoutFile.empty()) {
        engineOptions.settings["testLayout"] = options.layoutFile;
    }
    engine_ = std::make_unique<engine::Engine>(engineOptions);
    // The bot takes the place of the scripted pointer, and pointer_ is not set, so Press, Move,
    // Release, Tap and Drag are not for autoplay runs.
    if (options.autoplay) {
        engine::InputModule::Find()->SetSource(std::make_unique<Velkar::AutoplayBot>());
        return;
    }
    auto pointer = std::make_unique<engine::ScriptedPointerSource>();
    // The plain pointer is taken before ownership passes to the input module, which then keeps the
    // source alive.
    pointer_ = pointer.get();
    engine::InputModule::Find()->SetSource(std::move(pointer));
}

LevelFixture::~LevelFixture() = default;

void LevelFixture::Step() {
    engine_->RunFrame();
}

void LevelFixture::StartGame() {
    engine_->LoadScene("InitScene");
    RunUntil([] { return Velkar::LevelManager::Instance.Get() != nullptr; }, 600);
    // One frame more: the level scene's components have started.
    Step();
    Velkar::LevelManager& manager = Manager();
    // These handlers belong to the manager of this scene. A restart builds another manager, whose
    // results do not reach won and lost.
    manager.OnWin.Subscribe(this, [this] { won = true; });
    manager.OnLose.Subscribe(this, [this] { lost = true; });
}

void LevelFixture::Frames(int count) {
    for (int i = 0; i < count; ++i)
        Step();
}

// Checks before each frame and once more after the last, so a condition that already holds costs
// no frame and one met on the final frame still counts.
bool LevelFixture::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    return done();
}

void LevelFixture::Press(engine::Vec2 at) {
    at_ = at;
    // Input is stamped with the next frame's number, as the current frame has already been run.
    pointer_->Press(engine_->GetClock().FrameCount() + 1, at);
}

void LevelFixture::Move(engine::Vec2 at) {
    at_ = at;
    pointer_->Move(engine_->GetClock().FrameCount() + 1, at);
}

void LevelFixture::Release() {
    pointer_->Release(engine_->GetClock().FrameCount() + 1, at_);
}

void LevelFixture::Tap() {
    Press(at_);
    Step();
    Release();
    Step();
}

// Each Move starts from where the last one ended, so 1000 pixels over 20 frames go 50 at a time.
// The pointer stays at the end point, and the next press or drag begins there.
void LevelFixture::Drag(float pixels, int frames) {
    Press(at_);
    Step();
    for (int i = 1; i <= frames; ++i) {
        Move({at_.x + pixels / static_cast<float>(frames), at_.y});
        Step();
    }
    // The hold event reports a frame's movement on the next held frame.
    Step();
    Release();
    Step();
}

// Looks the manager up on each call, so after a restart it gives the new one, and it throws while
// no level scene is running.
Velkar::LevelManager& LevelFixture::Manager() {
    Velkar::LevelManager* manager = Velkar::LevelManager::Instance.Get();
    if (!manager) throw std::logic_error("no level manager: the level scene is not running");
    return *manager;
}

Velkar::Player& LevelFixture::ThePlayer() {
    return *Manager().Player();
}

Velkar::PlayerMovement& LevelFixture::Movement() {
    return *ThePlayer().PlayerMovement();
}

int LevelFixture::StoredLevel() const {
    return AppCore::DataManager::Instance()->DataContainer().Level();
}

int LevelFixture::StoredMoney() const {
    return AppCore::DataManager::Instance()->DataContainer().Money();
}

std::vector<std::string> LevelFixture::Haptics() const {
    std::vector<std::string> names;
    for (const engine::HapticRequest& request : engine_->Module<engine::HapticsPackage>()->Requests())
        names.push_back(engine::HapticFeedbackTypeName(request.type));
    return names;
}

// Empty when no haptic has been requested, so a comparison with an expected name fails instead of
// reading past the list.
std::string LevelFixture::LastHaptic() const {
    std::vector<std::string> names = Haptics();
    return names.empty() ? std::string() : names.back();
}

// Keeps only progression records, in the order they were recorded, each as name and status, such
// as "level_0:start".
std::vector<std::string> LevelFixture::Progressions() const {
    std::vector<std::string> events;
    for (const engine::AnalyticsRecord& record : engine_->Module<engine::AnalyticsSdk>()->Records()) {
        if (record.kind == engine::AnalyticsRecord::Kind::Progression) {
            events.push_back(record.name + ":" + engine::ProgressionStatusName(record.status));
        }
    }
    return events;
}

}  // namespace velkar_test
