// One physics step of a run's road: N trigger volumes (enemies, crystals, springboards) moving
// along a triangle-mesh road they all touch. The road's length grows with N so the density of
// volumes stays that of a level; the cost per step should grow close to linearly.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"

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

}  // namespace
