/*
 * Keeps the component on the audio module's listener list from creation to destruction; without a
 * module nothing is registered.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_module.h"

namespace engine {

VELKAR_REFLECT(engine::AudioListener) {}

void AudioListener::OnCreate() {
    if (AudioModule* module = AudioModule::Current()) registration_ = module->Register(this);
}

void AudioListener::OnDestroyed() {
    registration_.reset();
}

}  // namespace engine
