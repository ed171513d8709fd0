// runner N [--no-tweens]: the player runs straight down a road lined with N enemies that it
// kills on contact (rows of five, 0.8 units apart, a row every 2 units), with one looping
// scale tween per enemy (1 to 2 in 1 s, out quad) unless --no-tweens, for 1,200 fixed frames
// of 1/60 s without a window, in the real game started from its start scene. Prints the set-up time, the mean
// cost of a frame and the number of kills.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/player/player.h"
#include "gameplay/player/player_movement.h"
#include "gameplay/track/enemy.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr int kFrames = 1200;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

json Vec(double x, double y, double z) {
    return json::array({x, y, z});
}

// A straight road with the enemies inline (no template per enemy: the file stays one read).
json RunnerLayout(long enemies) {
    const long rows = (enemies + 4) / 5;
    const double length = std::max(10.0 + 2.0 * static_cast<double>(rows) + 20.0, 240.0);
    json track = json::array();
    for (long i = 0; i < enemies; ++i) {
        const long row = i / 5;
        const double x = 0.8 * static_cast<double>(i % 5 - 2);
        const double z = 10.0 + 2.0 * static_cast<double>(row);
        track.push_back({{"name", "Enemy"},
                         {"position", Vec(x, 0, z)},
                         {"components",
                          {{{"type", "Enemy"}, {"needLevelToKill", 0}, {"giveLevelsForKilling", 1}},
                           {{"type", "BoxCollider"}, {"size", Vec(0.6, 2, 0.6)}, {"center", Vec(0, 1, 0)}}}},
                         {"children",
                          {{{"name", "Model"},
                            {"components",
                             {{{"type", "MeshRenderer"},
                               {"mesh", "primitives/Capsule"},
                               {"materials", {"materials/Enemy"}}}}}}}}});
    }
    return {{"name", "Runner"},
            {"id", 10},
            {"components", {{{"type", "Level"}, {"startPlayerPathFollower", 12}, {"finalPoint", 13}}}},
            {"children",
             {{{"name", "Road"},
               {"id", 11},
               {"components", {{{"type", "SplineShape"}, {"points", {Vec(0, 0, 0), Vec(0, 0, length)}}}}},
               {"children",
                {{{"name", "Follower"},
                  {"id", 12},
                  {"components",
                   {{{"type", "PlayerPathFollower"},
                     {"target", 11},
                     {"nextConnectedPathFollower", nullptr}}}}}}}},
              {{"name", "FinalPoint"}, {"id", 13}, {"position", Vec(0, 0, length + 3)}},
              {{"name", "Track"}, {"children", track}}}}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "--no-tweens") != 0)) {
        std::fprintf(stderr, "usage: runner N [--no-tweens]\n");
        return 2;
    }
    char* end = nullptr;
    const long enemies = std::strtol(argv[1], &end, 10);
    if (!end || *end || enemies < 0) {
        std::fprintf(stderr, "runner: N must be a whole number of enemies, not '%s'\n", argv[1]);
        return 2;
    }
    const bool tweens = argc < 3;

    const std::filesystem::path work = std::filesystem::temp_directory_path() / "velkar-runner";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "data");
    engine::log::SetConsoleLevel(engine::LogLevel::Error);

    const auto setupStart = Clock::now();
    {
        std::ofstream out(work / "Runner.json");
        out << RunnerLayout(enemies).dump();
    }
    long kills = 0;
    double setup = 0.0;
    double perFrame = 0.0;
    {
        engine::EngineOptions options;
        options.fixedStep = 1.0 / 60;
        options.dataDir = (work / "data").string();
        options.settings["audio"] = "virtual";
        options.settings["testLayout"] = (work / "Runner.json").string();
        engine::Engine engine(options);
        // The game's own start-up: its services, then the level scene with the runner layout.
        engine.LoadScene("InitScene");
        for (int frame = 0; frame < 600 && !Velkar::LevelManager::Instance.Get(); ++frame)
            engine.RunFrame();
        Velkar::LevelManager* manager = Velkar::LevelManager::Instance.Get();
        if (!manager || !manager->CurrentLevel() || !manager->Player()) {
            std::fprintf(stderr, "runner: the level scene did not build the runner layout\n");
            return 1;
        }
        // Each enemy's standing model is its only child.
        for (Velkar::Enemy* enemy :
             manager->CurrentLevel()->GetObject().GetComponentsInChildren<Velkar::Enemy>()) {
            engine::Object& model = enemy->GetObject().Child(0);
            enemy->defaultCharacter = &model;
            enemy->OnDie.Subscribe(&kills, [&kills] { ++kills; });
            if (tweens) {
                engine::tween::LocalScale(model, 2.0f, 1.0f).From(engine::Vec3(1.0f)).SetLoops(-1);
            }
        }
        engine.RunFrame();  // the scene starts
        manager->Player()->PlayerMovement()->StartMove();
        setup = Seconds(Clock::now() - setupStart);

        const auto runStart = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            engine.RunFrame();
        perFrame = Seconds(Clock::now() - runStart) / kFrames;
    }
    std::printf("runner %ld%s: set-up %.1f ms, %.3f ms per frame, %ld kills\n", enemies,
                tweens ? "" : " (no tweens)", setup * 1000.0, perFrame * 1000.0, kills);
    std::filesystem::remove_all(work);
    return 0;
}
