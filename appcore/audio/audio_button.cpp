#include "appcore/audio/audio_button.h"

#include "appcore/audio/audio_stream.h"
#include "appcore/audio/audio_stream_extensions.h"

VELKAR_REFLECT(AppCore::AudioButton) {
    type.Field("_audioClip", &AudioButton::_audioClip);
}

namespace AppCore {

void AudioButton::OnPointerClick(const engine::ui::PointerEventData&) {
    if (AudioStream* previous = _buttonStream.Get()) AudioStreamExtensions::Stop(previous);
    _buttonStream.Reset();
    IAudioStream* played = AudioStream::Play(_audioClip);
    auto* stream = dynamic_cast<AudioStream*>(played);
    if (!stream) return;
    _buttonStream = engine::Ref<AudioStream>(stream);
    // The completion empties the field only while it still names this click's stream.
    engine::Ref<AudioButton> self(this);
    engine::Ref<AudioStream> mine = _buttonStream;
    AudioStreamExtensions::SetOnComplete(stream, [self, mine] {
        if (self && self->_buttonStream == mine) self->_buttonStream.Reset();
    });
}

}  // namespace AppCore
