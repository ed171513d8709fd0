// One physics step of a run's road: N trigger volumes (enemies, crystals, springboards) moving
// along a triangle-mesh road they all touch. The road's length grows with N so the density of
// volumes stays that of a level; the cost per step should grow close to linearly.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kSpacing = 0.5f;  // metres of road per volume
constexpr float kWidth = 6.0f;

// A flat ribbon of 1 m rows, `length` metres long.
void MakeRoad(float length) {
    std::vector<engine::Vec3> vertices;
    std::vector<int> indices;
    const int rows = static_cast<int>(length) + 1;
    for (int row = 0; row <= rows; ++row) {
        float z = static_cast<float>(row);
        vertices.push_back({-kWidth / 2, 0, z});
        vertices.push_back({kWidth / 2, 0, z});
        if (row == 0) continue;
        int base = 2 * (row - 1);
        indices.insert(indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
    }
    engine::Object& road = engine::Object::Create("Road");
    road.AddComponent<engine::MeshCollider>().SetMesh(std::move(vertices), std::move(indices));
}

void BM_PhysicsStepMovingTriggers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine({.fixedStep = kStep});
    auto* world = engine.Module<engine::PhysicsWorld>();
    MakeRoad(static_cast<float>(count) * kSpacing + 60.0f);
    std::vector<engine::Object*> movers;
    unsigned seed = 7;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        float lane = (static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f) * (kWidth - 1.0f);
        engine::Object& mover = engine::Object::Create("Mover");
        mover.SetPosition({lane, 0.2f, static_cast<float>(i) * kSpacing});
        mover.AddComponent<engine::BoxCollider>().SetTrigger(true);
        mover.GetComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        movers.push_back(&mover);
    }
    world->PhysicsStep(kStep);
    float travelled = 0.0f;
    for (auto _ : state) {
        state.PauseTiming();
        // 6 m/s forward, back to the start every second so they stay on the road.
        travelled = travelled >= 6.0f ? 0.0f : travelled + 6.0f * kStep;
        for (std::size_t i = 0; i < movers.size(); ++i) {
            engine::Vec3 at = movers[i]->Position();
            movers[i]->SetPosition({at.x, at.y, static_cast<float>(i) * kSpacing + travelled});
        }
        state.ResumeTiming();
        world->PhysicsStep(kStep);
    }
    state.counters["contacts"] = world->ContactCount();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsStepMovingTriggers)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A long level's enemies on its track: body-less solid boxes (or triggers) that never move,
// rows of five 0.8 m apart, a row every 2 m.
engine::Object& PlaceEnemies(int count, bool triggers = false) {
    engine::Object& track = engine::Object::Create("Track");
    for (int i = 0; i < count; ++i) {
        engine::Object& enemy = engine::Object::Create("Enemy", track);
        enemy.SetPosition(
            {0.8f * static_cast<float>(i % 5 - 2), 0.0f, 10.0f + 2.0f * static_cast<float>(i / 5)});
        auto& box = enemy.AddComponent<engine::BoxCollider>();
        box.SetSize({0.6f, 2.0f, 0.6f});
        box.SetCenter({0.0f, 1.0f, 0.0f});
        box.SetTrigger(triggers);
    }
    return track;
}

// Placing N volumes at rest and the step they join at: a level's set-up of its physics. The
// heap the volumes hold once joined is reported per volume (it includes their objects).
void BM_PhysicsPlaceRestingVolumes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine({.fixedStep = kStep});
    auto* world = engine.Module<engine::PhysicsWorld>();
    double held = 0.0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        engine::Object& track = PlaceEnemies(count);
        world->PhysicsStep(kStep);
        state.PauseTiming();
        held = static_cast<double>(HeapInUse() - before) / count;
        engine::Destroy(track);
        engine.RunFrame();
        state.ResumeTiming();
    }
    state.counters["heap_per_volume"] = held;
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsPlaceRestingVolumes)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The step at which N volumes placed at rest join the world, alone: what a long level's first
// frame spends on its physics. The second argument makes them triggers, which look for their
// first contacts among each other.
void BM_PhysicsJoinRestingVolumes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool triggers = state.range(1) != 0;
    engine::Engine engine({.fixedStep = kStep});
    auto* world = engine.Module<engine::PhysicsWorld>();
    for (auto _ : state) {
        state.PauseTiming();
        engine::Object& track = PlaceEnemies(count, triggers);
        state.ResumeTiming();
        world->PhysicsStep(kStep);
        state.PauseTiming();
        engine::Destroy(track);
        engine.RunFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PhysicsJoinRestingVolumes)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// A step of a run: the player's trigger moves down a road of N volumes at rest; the cost
// should not grow with N.
void BM_PhysicsStepThroughRestingVolumes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Engine engine({.fixedStep = kStep});
    auto* world = engine.Module<engine::PhysicsWorld>();
    PlaceEnemies(count);
    engine::Object& player = engine::Object::Create("Player");
    player.AddComponent<engine::SphereCollider>().SetTrigger(true);
    world->PhysicsStep(kStep);
    const float length = 10.0f + 2.0f * static_cast<float>(count / 5);
    float z = 0.0f;
    for (auto _ : state) {
        z = z >= length ? 0.0f : z + 8.0f * kStep;
        player.SetPosition({0.0f, 0.5f, z});
        world->PhysicsStep(kStep);
    }
    state.counters["contacts"] = world->ContactCount();
}
BENCHMARK(BM_PhysicsStepThroughRestingVolumes)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
