// engine::AudioListener: the ears of the scene (usually on the main camera). Positional
// sources are heard relative to the first active listener; without one, from the origin.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

class AudioListener final : public Component {
    VELKAR_REFLECTED(AudioListener);

public:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    std::shared_ptr<void> registration_;
};

}  // namespace engine
