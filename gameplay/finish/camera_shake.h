// Shakes the camera rig for a moment when the player loses levels to a hit, so a hit is felt
// as well as seen. The rig's rotation is punched and always comes back exactly: the rig's
// position belongs to the camera controller and is never touched. A hit that ends the run
// (the last level, or any hit on the finish road) raises no level change, so it never shakes
// the camera as it glides into the finish or the lose view.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/tween/tween.h"

namespace Velkar {

class CameraShake final : public engine::Component {
    VELKAR_REFLECTED(CameraShake);

public:
    float strength = 1.6f;   // degrees of the strongest swing
    float duration = 0.35f;  // seconds

    void OnSceneStart() override;
    void OnDestroyed() override;

    const engine::Tween& ShakeTween() const { return shake_; }

private:
    void OnPlayerLevelChanged();

    int lastLevel_ = 0;
    engine::Tween shake_;
};

}  // namespace Velkar
