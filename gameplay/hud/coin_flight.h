// Crystals picked up on the road fly to the HUD's coin icon: for each crystal the player picks
// up, a copy of the icon appears where the crystal was on screen and speeds into the icon,
// which gives a little bounce as it lands. Sits on the coin icon (its own image is the one
// copied); the run tells it of each crystal picked up.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/tween/tween.h"

namespace Velkar {

class CoinFlight final : public engine::Component {
    VELKAR_REFLECTED(CoinFlight);

public:
    float flightDuration = 0.45f;  // seconds from the road to the icon
    float landingPunch = 0.25f;    // the icon's bounce, a share of its size

    void OnSceneStart() override;

    // Coins in the air now.
    int Flying() const { return flying_; }

private:
    void OnCrystalCollected(engine::Vec3 where);
    void Launch(const engine::Vec3& from);
    void Land();

    int flying_ = 0;
    engine::Vec3 restScale_{1.0f};
    engine::Tween landing_;
};

}  // namespace Velkar
