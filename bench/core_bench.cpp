// The engine core's costs: one frame with many per-frame components, copying templates, and
// reading a large scene.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/object_tree.h"
#include "engine/core/reflection.h"

namespace {

// A component with a little work per frame, like a spinning crystal.
class Spinner : public engine::Component {
    VELKAR_REFLECTED(Spinner);

public:
    // Registered at the end of the file, unlike angle, which is only running state. The JSON
    // objects below give it 45 instead of the default.
    float speed = 90.0f;
    // With a frame time of 1/60, the default speed adds 1.5 per frame.
    void OnFrame() override { angle += speed * engine::Time::FrameTime(); }
    float angle = 0.0f;
};

// Leaves the modules out so the timings concern the core alone. The content folder stays empty for
// benchmarks that read no files.
engine::EngineOptions BenchOptions(const std::string& contentDir = {}) {
    engine::EngineOptions options;
    options.fixedStep = 1.0 / 60;
    options.contentDir = contentDir;
    options.installModules = false;
    return options;
}

void BM_FrameWithSpinners(benchmark::State& state) {
    engine::Engine engine(BenchOptions());
    const auto count = state.range(0);
    for (std::int64_t i = 0; i < count; ++i)
        engine::Object::Create("Spinner").AddComponent<Spinner>();
    // One untimed frame first, so that work done once for new components does not count.
    engine.RunFrame();
    for (auto _ : state)
        engine.RunFrame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithSpinners)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond);

// Many objects destroyed one by one in one frame, siblings of each other (a level cleared piece by
// piece): the frame's destruction takes each list of siblings once, however many of it go.
void BM_DestroySiblingsInOneFrame(benchmark::State& state) {
    // Only the Destroy calls and the frame after them are timed; building the siblings and
    // clearing up happen while the timer is paused.
    engine::Engine engine(BenchOptions());
    const auto count = state.range(0);
    std::vector<engine::Object*> made;
    for (auto _ : state) {
        state.PauseTiming();
        // The pointers from the previous iteration refer to destroyed objects, so they go before
        // new ones are added.
        made.clear();
        engine::Object& parent = engine::Object::Create("Track");
        for (std::int64_t i = 0; i < count; ++i)
            made.push_back(&engine::Object::Create("Piece", parent));
        // One sibling that survives, so the parent's child list must be kept correct rather than
        // simply emptied.
        engine::Object::Create("Kept", parent);
        engine.RunFrame();
        state.ResumeTiming();
        for (engine::Object* object : made)
            engine::Destroy(*object);
        engine.RunFrame();
        // Removes the parent, and Kept with it, untimed, so that objects do not pile up from one
        // iteration to the next.
        state.PauseTiming();
        engine::Destroy(parent);
        engine.RunFrame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroySiblingsInOneFrame)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// A content folder with a random name that lives as long as this object. The benchmarks declare it
// before the engine, so the engine is destroyed first and the folder is removed afterwards.
class TempDir {
public:
    TempDir()
        : path_(std::filesystem::temp_directory_path() /
                ("velkar-bench-" + std::to_string(std::random_device{}()))) {
        // Both subfolders must exist before Write, since opening an output stream does not create
        // directories.
        std::filesystem::create_directories(path_ / "scenes");
        std::filesystem::create_directories(path_ / "templates");
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(path_ / relative) << text;
    }
    std::string Dir() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The format leaves the object's closing brace off so that a children list can still be appended;
// the return adds it. Doubled braces in the format come out as single ones. Index 2 without
// children gives an object named O2 with id 2.
std::string ObjectJson(int index, const std::string& children) {
    std::string text = fmt::format(
        R"({{"name": "O{0}", "id": {0}, "position": [1, 2, 3], "components": [{{"type": "Spinner", "speed": 45}}])",
        index);
    if (!children.empty()) text += fmt::format(R"(, "children": [{}])", children);
    return text + "}";
}

void BM_CopyAndDestroyTemplates(benchmark::State& state) {
    TempDir dir;
    // A 20-object template: a root with 19 children.
    std::string children;
    // Ids start at 2 because the root takes 1, and each child but the first is preceded by a
    // comma.
    for (int i = 2; i <= 20; ++i) {
        if (i > 2) children += ',';
        children += ObjectJson(i, "");
    }
    dir.Write("templates/Twenty.json", ObjectJson(1, children));
    engine::Engine engine(BenchOptions(dir.Dir()));
    auto stored = engine.Load<engine::Template>("templates/Twenty");
    // Each iteration makes 1,000 copies of 20 objects, 20,000 in all, and the timing includes
    // destroying them and the frame that follows. The items counted are copies, not objects.
    for (auto _ : state) {
        std::vector<engine::Object*> made;
        made.reserve(1000);
        for (int i = 0; i < 1000; ++i)
            made.push_back(&engine::Instantiate(*stored));
        for (engine::Object* object : made)
            engine::Destroy(*object);
        engine.RunFrame();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CopyAndDestroyTemplates)->Unit(benchmark::kMillisecond);

void BM_LoadLargeScene(benchmark::State& state) {
    TempDir dir;
    std::string objects;
    // 5,000 root objects without children, with ids from 1 to 5000.
    for (int i = 1; i <= 5000; ++i) {
        if (i > 1) objects += ',';
        objects += ObjectJson(i, "");
    }
    dir.Write("scenes/Large.json", "{\"objects\": [" + objects + "]}");
    engine::Engine engine(BenchOptions(dir.Dir()));
    for (auto _ : state)
        engine.LoadScene("Large");
    // Counts objects rather than loads, so the reported rate is per object read.
    state.SetItemsProcessed(state.iterations() * 5000);
}
BENCHMARK(BM_LoadLargeScene)->Unit(benchmark::kMillisecond);

}  // namespace

VELKAR_REFLECT(Spinner) {
    type.Field<&Spinner::speed>();
}
