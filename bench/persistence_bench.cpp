// The cost of one persistent value: open-store and tamper-checked reads and writes through
// the prefs stores, and one durable write of the device store (WAL commit with normal sync, on
// the file system of the temporary folder).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "appcore/persistence/default_prefs_manager.h"
#include "appcore/persistence/encrypted_prefs_store.h"
#include "appcore/persistence/engine_json_client.h"
#include "engine/storage/device_store.h"

namespace {

struct BenchStore {
    std::string dir;
    std::unique_ptr<engine::DeviceStore> device;
    AppCore::EngineJsonClient client;
    std::unique_ptr<AppCore::DefaultPrefsManager> open;
    std::unique_ptr<AppCore::EncryptedPrefsStore> checked;

    // On a file in a temporary folder, or in memory (the engine's cost without the disk).
    explicit BenchStore(bool onDisk) {
        if (onDisk) {
            std::string pattern = (std::filesystem::temp_directory_path() / "velkar-bench-XXXXXX").string();
            dir = mkdtemp(pattern.data());
            device = engine::DeviceStore::Open(dir);
        } else {
            device = engine::DeviceStore::OpenInMemory();
        }
        AppCore::EncryptedPrefsSettings keys;
        keys.privateKey = "BenchPrivateKey00020";
        for (int i = 0; i < 10; ++i)
            keys.keys.push_back("BenchKy" + std::to_string(i));
        engine::Ref<AppCore::IJsonConverter> converter(&client);
        open = std::make_unique<AppCore::DefaultPrefsManager>(converter, *device);
        checked = std::make_unique<AppCore::EncryptedPrefsStore>(converter, keys, *device);
    }
    ~BenchStore() {
        device.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

void BM_OpenStoreGetInt(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    store.open->SetInt(AppCore::PrefsKey::Money, 1234);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.open->GetInt(AppCore::PrefsKey::Money, 0));
}
BENCHMARK(BM_OpenStoreGetInt)->ArgName("onDisk")->Arg(0)->Arg(1);

void BM_OpenStoreSetInt(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    int value = 0;
    for (auto _ : state)
        store.open->SetInt(AppCore::PrefsKey::Money, ++value);
}
BENCHMARK(BM_OpenStoreSetInt)->ArgName("onDisk")->Arg(0)->Arg(1)->UseRealTime();

void BM_CheckedGetInt(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    store.checked->SetInt(AppCore::PrefsKey::Level, 12);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.checked->GetInt(AppCore::PrefsKey::Level, -1));
}
BENCHMARK(BM_CheckedGetInt)->ArgName("onDisk")->Arg(0)->Arg(1);

void BM_CheckedSetInt(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    int value = 0;
    for (auto _ : state)
        store.checked->SetInt(AppCore::PrefsKey::Level, ++value);
}
BENCHMARK(BM_CheckedSetInt)->ArgName("onDisk")->Arg(0)->Arg(1)->UseRealTime();

// One durable write of the device store: returns once the value is committed to the file
// (safe from a crash or kill; the flush to the disk itself is left to the system).
void BM_DurableWrite(benchmark::State& state) {
    BenchStore store(true);
    int value = 0;
    for (auto _ : state)
        store.device->SetInt("Money", ++value);
}
BENCHMARK(BM_DurableWrite)->UseRealTime();

}  // namespace
