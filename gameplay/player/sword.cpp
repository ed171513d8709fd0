/*
 * Sizes the sword from its owner's level and answers events raised by the owner and its animation
 * receiver. OnSceneStart sizes it once, then subscribes, so later level changes run the same
 * calculation again. The jump attack's hit plays particles and a sound, and the scabbard event
 * hands the sword over to another parent.
 */
#include "gameplay/player/sword.h"

#include <algorithm>

#include "appcore/utilities/tween_extensions.h"
#include "engine/core/object.h"
#include "engine/render/particle_effect.h"
#include "engine/tween/tweens.h"
#include "gameplay/player/animation_events_receiver.h"
#include "gameplay/player/player.h"
#include "gameplay/services.h"
#include "gameplay/sfx/sfx_manager.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::Sword) {
    type.Field<&Sword::player>()
        .Field<&Sword::swordMiddle>()
        .Field<&Sword::swordEnd>()
        .Field<&Sword::pivotForSwordEnd>()
        .Field<&Sword::scabbardSwordPivot>()
        .Field<&Sword::hitParticle>()
        .Field<&Sword::progress>()
        .Field<&Sword::maxLenght>()
        .Field<&Sword::minLenght>()
        .Field<&Sword::maxScale>()
        .Field<&Sword::lvlForMax>();
}

void Sword::OnSceneStart() {
    UpdateLenght();
    Player* owner = player.Get();
    // Without an owner the sword keeps the level 1 size and hears no events.
    if (!owner) return;
    owner->OnLevelChanged.Subscribe(this, &Sword::UpdateLenght);
    if (AnimationEventsReceiver* receiver = owner->AnimationEventsReceiver()) {
        receiver->OnSwordInScabbard.Subscribe(this, &Sword::MoveSwordToScabbard);
        receiver->OnJumpAttackHit.Subscribe(this, &Sword::OnHit);
    }
}

void Sword::UpdateLenght() {
    const Player* owner = player.Get();
    const float level = owner ? static_cast<float>(owner->Level()) : 1.0f;
    // Inverse lerp between level 1 and lvlForMax; a degenerate range counts as fully grown.
    const float span = static_cast<float>(lvlForMax) - 1.0f;
    // With lvlForMax 100, level 50 gives 49 / 99, about 0.495: the whole sword scales to about
    // 1.495 and the blade's own Y to about 2.98. Levels past lvlForMax stay at 1.
    progress = span != 0.0f ? std::clamp((level - 1.0f) / span, 0.0f, 1.0f) : 1.0f;
    const float scale = 1.0f + (maxScale - 1.0f) * progress;
    GetObject().SetLocalScale(engine::Vec3(scale));
    if (engine::Object* blade = swordMiddle.Get()) {
        blade->SetLocalScale({1.0f, minLenght + (maxLenght - minLenght) * progress, 1.0f});
    }
    if (engine::Object* tip = swordEnd.Get()) {
        // Read after both scales are set, so a pivot that moves with them is taken at its new
        // place.
        if (const engine::Object* pivot = pivotForSwordEnd.Get()) tip->SetPosition(pivot->Position());
    }
    // Two level changes within 0.2 seconds would otherwise leave two punches writing the same
    // scale.
    AppCore::TweenExtensions::KillIfActiveOrPlaying(punchTweener, false);
    punchTweener = engine::tween::PunchScale(GetObject(), engine::Vec3(1.0f), 0.2f, 10, 1.0f);
}

void Sword::OnHit() {
    if (engine::ParticleEffect* effect = hitParticle.Get()) effect->Play();
    services::PlaySound(services::Clip(&SFXManager::KillClip), 1.0f, 1.0f);
}

void Sword::MoveSwordToScabbard() {
    engine::Object* pivot = scabbardSwordPivot.Get();
    if (!pivot) return;
    // Reparenting comes first: the zero targets below are local, so they then mean the scabbard
    // pivot itself.
    GetObject().SetParent(pivot, true);
    engine::tween::LocalMove(GetObject(), engine::Vec3(0.0f), 0.3f);
    engine::tween::LocalRotate(GetObject(), engine::Vec3(0.0f), 0.3f);
}

}  // namespace Velkar
