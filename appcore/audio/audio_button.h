// AppCore::AudioButton: a UI control that plays its clip on each pointer click. A click while
// the last one's sound still plays stops that sound first, so clicks restart the sound
// instead of layering copies.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"
#include "engine/ui/pointer_handlers.h"

namespace AppCore {

class AudioStream;

class AudioButton final : public engine::Component, public engine::ui::PointerClickHandler {
    VELKAR_REFLECTED(AudioButton);

public:
    void OnPointerClick(const engine::ui::PointerEventData& data) override;

    // The stream of the last click while it still plays, else none.
    AudioStream* ButtonStream() const { return _buttonStream.Get(); }

private:
    std::shared_ptr<engine::AudioClip> _audioClip;
    engine::Ref<AudioStream> _buttonStream;
};

}  // namespace AppCore
