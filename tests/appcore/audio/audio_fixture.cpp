/*
 * Builds the services the audio tests run on and gives the tests a way into their concrete
 * classes. The constructor starts the engine, then the base services, then the audio managers,
 * each as a component on an object of its own. From then on the accessors reach the managers
 * through their shared Instance(), so they work only while the fixture's engine is alive.
 */
#include "audio_fixture.h"

#include <vector>

#include "appcore/foundation/time_manager.h"
#include "appcore/persistence/data_manager.h"
#include "appcore/persistence/json_manager.h"
#include "engine/core/object.h"

namespace audio_test {

// A rate of 1000 makes the sums plain: 0.5 s is 500 samples. Adding 0.5 before the cast rounds to
// the nearest count, since a product just under a whole number would otherwise lose a sample.
std::shared_ptr<engine::AudioClip> MakeClip(float seconds, std::string name) {
    const int rate = 1000;
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate + 0.5f), 0.25f);
    return std::make_shared<engine::AudioClip>(std::move(name), std::move(samples), 1, rate);
}

void StartBaseServices() {
    engine::Object::Create("TimeManager").AddComponent<AppCore::TimeManager>();
    engine::Object::Create("JsonManager").AddComponent<AppCore::JsonManager>();
    engine::Object::Create("DataManager").AddComponent<AppCore::DataManager>();
}

void StartAudioServices() {
    engine::Object::Create("AudioGroupManager").AddComponent<AppCore::AudioGroupManager>();
    engine::Object::Create("AudioSettingsManager").AddComponent<AppCore::AudioSettingsManager>();
    engine::Object::Create("AudioStreamManager").AddComponent<AppCore::AudioStreamManager>();
}

// The data folder is declared before the engine, so it exists when its path is read here and is
// destroyed after the engine.
AudioServices::AudioServices() : engine({.fixedStep = kStep, .dataDir = data.Dir()}) {
    StartBaseServices();
    StartAudioServices();
}

// The casts in these accessors are unchecked: they hold only while the managers hand out these
// very classes.
AppCore::AudioSettingsLayer& AudioServices::Master() {
    return static_cast<AppCore::AudioSettingsLayer&>(AppCore::AudioSettingsManager::Instance()->Settings());
}

AppCore::AudioGroup& AudioServices::DefaultGroup() {
    return static_cast<AppCore::AudioGroup&>(*AppCore::AudioGroupManager::Instance()->DefaultGroup());
}

AppCore::AudioGroup& AudioServices::MusicGroup() {
    return static_cast<AppCore::AudioGroup&>(*AppCore::AudioGroupManager::Instance()->MusicGroup());
}

AppCore::Pool& AudioServices::StreamPool() {
    return *static_cast<AppCore::AudioStreamManager*>(AppCore::AudioStreamManager::Instance())->StreamPool();
}

int AudioServices::IdleStreams() {
    return static_cast<int>(StreamPool().InactiveItems().size());
}

int AudioServices::AllStreams() {
    return static_cast<int>(StreamPool().AllItems().size());
}

// Each frame is one step of 1/50 s, so 30 frames play 0.6 s of sound.
void AudioServices::RunFrames(int count) {
    for (int i = 0; i < count; ++i)
        engine.RunFrame();
}

}  // namespace audio_test
