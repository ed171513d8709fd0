// AppCore::AudioButton: a UI control that plays its clip when the pointer clicks it. A click
// while the last click's sound still plays stops that sound and starts it again, instead of
// layering a second copy over it.
#pragma once

#include <memory>

#include "appcore/audio/i_audio_stream.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
class AudioClip;
}

namespace AppCore {

class AudioButton final : public engine::Component, public engine::ui::PointerClickHandler {
    VELKAR_REFLECTED(AudioButton);

public:
    void OnPointerClick(const engine::ui::PointerEventData& data) override;

    // The stream of the last click while it still plays, else null.
    IAudioStream* ButtonStream() const { return _buttonStream.Get(); }

private:
    std::shared_ptr<engine::AudioClip> _audioClip;
    engine::Ref<IAudioStream> _buttonStream;
};

}  // namespace AppCore
