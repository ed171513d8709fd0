// The level scene's sound library: the clips every gameplay piece and the result pages play.
// One per scene; the first live one is Instance.
#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace Velkar {

class SFXManager : public engine::Component {
    VELKAR_REFLECTED(SFXManager);

public:
    // Absent once the library's scene is gone.
    static engine::Ref<SFXManager> Instance;

    std::shared_ptr<engine::AudioClip> WinClip;
    std::shared_ptr<engine::AudioClip> LoseClip;
    std::shared_ptr<engine::AudioClip> CollectCrystalClip;
    std::shared_ptr<engine::AudioClip> KillClip;
    std::shared_ptr<engine::AudioClip> SwordWhooshClip;
    std::shared_ptr<engine::AudioClip> JumpClip;
    std::shared_ptr<engine::AudioClip> HitClip;
    std::shared_ptr<engine::AudioClip> FinishFlagsClip;
    std::shared_ptr<engine::AudioClip> DieClip;
    std::shared_ptr<engine::AudioClip> ButtonClip;

    void OnCreate() override;
};

}  // namespace Velkar
