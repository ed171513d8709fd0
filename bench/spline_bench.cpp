// The cost of asking a road for a point: the path follower asks twice per frame (the point and
// its look-ahead), the road mesh asks once per ribbon row when it is built.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/spline/spline.h"

namespace {

// A winding road of about 230 units through ten control points.
engine::Spline Road() {
    return engine::Spline({{0, 0, 0},
                           {0, 0, 30},
                           {12, 0, 55},
                           {-8, 2, 80},
                           {-10, 4, 95},
                           {15, 3, 120},
                           {25, 0, 140},
                           {20, 0, 165},
                           {0, 0, 175},
                           {-5, 0, 190}},
                          false);
}

// Parameters spread over the road in an order the branch predictor cannot learn.
std::vector<float> Parameters() {
    std::vector<float> ts;
    unsigned state = 12345;
    for (int i = 0; i < 4096; ++i) {
        state = state * 1664525u + 1013904223u;
        ts.push_back(static_cast<float>(state >> 8) / static_cast<float>(1u << 24));
    }
    return ts;
}

void BM_SplinePointNormalized(benchmark::State& state) {
    engine::Spline road = Road();
    std::vector<float> ts = Parameters();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(road.Point(ts[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplinePointNormalized);

void BM_SplinePointAndDirection(benchmark::State& state) {
    engine::Spline road = Road();
    std::vector<float> ts = Parameters();
    std::size_t i = 0;
    engine::Vec3 point, direction;
    for (auto _ : state) {
        road.Evaluate(ts[i++ & 4095], true, point, direction);
        benchmark::DoNotOptimize(point);
        benchmark::DoNotOptimize(direction);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplinePointAndDirection);

void BM_SplinePointRawParameter(benchmark::State& state) {
    engine::Spline road = Road();
    std::vector<float> ts = Parameters();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(road.Point(ts[i++ & 4095], false));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SplinePointRawParameter);

// Building the curve and its arc-length table (once per road, when the shape is first asked).
void BM_SplineBuild(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(Road().Length());
    }
}
BENCHMARK(BM_SplineBuild);

}  // namespace
