/*
 * Answers the enemy's death by setting the parts' materials to the flash colour and tweening them
 * back. The tweens are kept in fades_, so that OnDestroyed can stop those still running.
 */
#include "gameplay/track/kill_flash.h"

#include <memory>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/tween/tweens.h"
#include "gameplay/track/enemy.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::KillFlash) {
    type.Field<&KillFlash::parts>()
        .Field<&KillFlash::flashColor>()
        .Field<&KillFlash::flashDuration>()
        .Field<&KillFlash::burst>();
}

void KillFlash::OnSceneStart() {
    // Without an Enemy on the same object nothing is subscribed and no flash occurs.
    if (Enemy* enemy = GetObject().GetComponent<Enemy>()) enemy->OnDie.Subscribe(this, &KillFlash::Flash);
}

void KillFlash::OnDestroyed() {
    for (engine::Tween& fade : fades_)
        fade.Kill(false);
}

void KillFlash::Flash() {
    for (const engine::Ref<engine::Object>& part : parts) {
        engine::Object* object = part.Get();
        if (!object) continue;
        for (engine::MeshRenderer* renderer : object->GetComponents<engine::MeshRenderer>()) {
            // The renderer's own copy: its colour (the enemy's, as its label chose it) comes back.
            std::shared_ptr<engine::Material> material = renderer->GetMaterial();
            // Read before the flash colour is written; afterwards the colour to return to would be
            // lost.
            const engine::Color own = material->GetColor();
            material->SetColor(flashColor);
            // The tween starts from what the getter returns, now the flash colour, and ends at
            // own. Both lambdas share ownership of the material, so it outlives this loop.
            fades_.push_back(engine::tween::To<engine::Color>(
                                 [material] { return material->GetColor(); },
                                 [material](engine::Color c) { material->SetColor(c); }, own, flashDuration)
                                 .BindTo(*renderer));
        }
    }
    if (engine::ParticleEffect* sparks = burst.Get()) sparks->Play();
}

}  // namespace Velkar
