#include "appcore/audio/audio_stream_manager.h"

#include <limits>

#include "appcore/foundation/service_instance.h"
#include "appcore/utilities/i_poolable.h"
#include "appcore/utilities/pool.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

VELKAR_REFLECT(AppCore::AudioStreamManager) {}

namespace AppCore {

engine::Ref<AudioStreamManager> AudioStreamManager::_instance;

void AudioStreamManager::OnCreate() {
    if (!ClaimServiceInstance(_instance, this, *this, Newcomer::DestroyAtOnce)) return;

    engine::Object& prefab = engine::Object::Create("AudioStream_Prefab");
    engine::AudioSource& source = prefab.AddComponent<engine::AudioSource>();
    AudioStream::CreateFromSource(source);
    // Sound effects and music are heard the same wherever they play.
    source.SetSpatialBlend(0.0f);
    source.SetMaxDistance(std::numeric_limits<float>::max());
    source.SetMinDistance(std::numeric_limits<float>::lowest());

    Pool& pool = Pool::Create(prefab, kInitialStreams, "Pool_AudioStreams");
    _audioStreamPool = engine::Ref<Pool>(&pool);
    pool.GetObject().MarkSurvivesSceneChanges();
    prefab.MarkSurvivesSceneChanges();
}

AudioStream::Builder AudioStreamManager::GetStreamBuilder() {
    Pool* pool = _audioStreamPool.Get();
    engine::Object* object = pool ? pool->Get() : nullptr;
    AudioStream* stream = object ? object->GetComponent<AudioStream>() : nullptr;
    if (!stream) {
        engine::log::Error("AudioStreamManager: the stream pool gave no stream");
        return AudioStream::Builder(static_cast<IAudioStream*>(nullptr));
    }
    AudioStream::Builder builder(stream);
    // The pool's callback comes first, so the stream is back in the pool (and reset) before
    // the caller's callbacks run. The stream runs its own callbacks, so it is alive here.
    stream->SetOnComplete([stream] {
        if (IPoolable* poolable = stream->GetObject().GetComponent<IPoolable>()) poolable->Return();
    });
    return builder;
}

}  // namespace AppCore
