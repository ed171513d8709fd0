#include "appcore/audio/audio_button.h"

#include "appcore/audio/audio_stream.h"
#include "appcore/audio/audio_stream_extensions.h"
#include "engine/audio/audio_clip.h"

VELKAR_REFLECT(AppCore::AudioButton) {
    type.Field<&AudioButton::_audioClip>();
}

namespace AppCore {

void AudioButton::OnPointerClick(const engine::ui::PointerEventData&) {
    // Its completion empties the reference, so a stopped stream is never stopped twice.
    if (IAudioStream* last = _buttonStream.Get()) AudioStreamExtensions::Stop(last);
    _buttonStream.Reset();
    IAudioStream* stream = AudioStream::Play(_audioClip);
    auto* component = dynamic_cast<AudioStream*>(stream);
    if (!component) return;
    _buttonStream = engine::Ref<IAudioStream>(stream, *component);
    // The button may be gone by the time the sound ends.
    AudioStreamExtensions::SetOnComplete(stream, [button = engine::Ref<AudioButton>(this)] {
        if (AudioButton* alive = button.Get()) alive->_buttonStream.Reset();
    });
}

}  // namespace AppCore
