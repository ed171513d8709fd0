// runner N [--no-tweens]: the player runs straight down a road lined with N enemies that it
// kills on contact (rows of five, 0.8 units apart, a row every 2 units), with one looping
// scale tween per enemy (1 to 2 in 1 s, out quad) unless --no-tweens, for 1,200 fixed frames
// of 1/60 s without a window, in the real game started from its start scene. Prints the set-up
// time (from the layout file on disk to the first frame) and the mean cost of a frame, both in
// processor time of the game's thread, the number of
// kills, what the game holds from the heap once the level is built (against before the engine
// started; the workload's own kill counting comes after) and the peak resident memory.
#include <fmt/format.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/tweens.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_manager.h"
#include "gameplay/player/player.h"
#include "gameplay/player/player_movement.h"
#include "gameplay/track/enemy.h"
#include "scratch_folder.h"

namespace {

constexpr int kFrames = 1200;

// Seconds of processor time the game's thread has used: on a machine shared with other work
// a wall clock also counts the time the thread waited for a core.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Bytes the program holds from the heap (small blocks and mapped ones).
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A straight road with the enemies inline (no template per enemy: the file stays one read).
// Written as text, enemy by enemy: building it as one JSON value first would make the
// workload's own memory and time part of what it measures.
void WriteRunnerLayout(long enemies, const std::filesystem::path& file) {
    const long rows = (enemies + 4) / 5;
    const double length = std::max(10.0 + 2.0 * static_cast<double>(rows) + 20.0, 240.0);
    std::ofstream out(file);
    out << fmt::format(
        R"({{"name":"Runner","id":10,)"
        R"("components":[{{"type":"Level","startPlayerPathFollower":12,"finalPoint":13}}],)"
        R"("children":[{{"name":"Road","id":11,)"
        R"("components":[{{"type":"SplineShape","points":[[0,0,0],[0,0,{0}]]}}],)"
        R"("children":[{{"name":"Follower","id":12,"components":[{{"type":"PlayerPathFollower",)"
        R"("target":11,"nextConnectedPathFollower":null}}]}}]}},)"
        R"({{"name":"FinalPoint","id":13,"position":[0,0,{1}]}},)"
        R"({{"name":"Track","children":[)",
        length, length + 3);
    for (long i = 0; i < enemies; ++i) {
        const long row = i / 5;
        const double x = 0.8 * static_cast<double>(i % 5 - 2);
        const double z = 10.0 + 2.0 * static_cast<double>(row);
        out << fmt::format(R"({}{{"name":"Enemy","position":[{},0,{}],"components":[)"
                           R"({{"type":"Enemy","needLevelToKill":0,"giveLevelsForKilling":1}},)"
                           R"({{"type":"BoxCollider","size":[0.6,2,0.6],"center":[0,1,0]}}],)"
                           R"("children":[{{"name":"Model","components":[{{"type":"MeshRenderer",)"
                           R"("mesh":"primitives/Capsule","materials":["materials/Enemy"]}}]}}]}})",
                           i == 0 ? "" : ",", x, z);
    }
    out << "]}]}";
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

    const bench::ScratchFolder scratch("runner");
    const std::filesystem::path& work = scratch.Path();
    std::filesystem::create_directories(work / "data");
    engine::log::SetConsoleLevel(engine::LogLevel::Error);

    WriteRunnerLayout(enemies, work / "Runner.json");
    const std::size_t heapBefore = HeapInUse();
    const double setupStart = ThreadSeconds();
    long kills = 0;
    double setup = 0.0;
    double perFrame = 0.0;
    std::size_t held = 0;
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
        const std::vector<Velkar::Enemy*> enemyList =
            manager->CurrentLevel()->GetObject().GetComponentsInChildren<Velkar::Enemy>();
        for (Velkar::Enemy* enemy : enemyList) {
            engine::Object& model = enemy->GetObject().Child(0);
            enemy->defaultCharacter = &model;
            if (tweens) {
                engine::tween::LocalScale(model, 2.0f, 1.0f).From(engine::Vec3(1.0f)).SetLoops(-1);
            }
        }
        engine.RunFrame();  // the scene starts
        manager->Player()->PlayerMovement()->StartMove();
        setup = ThreadSeconds() - setupStart;
        held = HeapInUse() - heapBefore;
        // The workload's own kill count, outside what the level costs to build and hold (a
        // subscription is about 140 bytes an enemy); the first enemies are a row ahead.
        for (Velkar::Enemy* enemy : enemyList)
            enemy->OnDie.Subscribe(&kills, [&kills] { ++kills; });

        const double runStart = ThreadSeconds();
        for (int frame = 0; frame < kFrames; ++frame)
            engine.RunFrame();
        perFrame = (ThreadSeconds() - runStart) / kFrames;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "runner %ld%s: set-up %.1f ms, %.3f ms per frame, %ld kills, held %.1f MB (%.0f bytes per enemy), "
        "peak RSS %.0f MB\n",
        enemies, tweens ? "" : " (no tweens)", setup * 1000.0, perFrame * 1000.0, kills,
        static_cast<double>(held) / 1e6,
        enemies ? static_cast<double>(held) / static_cast<double>(enemies) : 0.0,
        static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
