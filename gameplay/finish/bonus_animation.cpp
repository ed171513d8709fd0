/*
 * Hooks the OnDie event of a FinishEnemy on the same object and answers it with two tweens that
 * share animDuration, plus an immediate activation. Without such an enemy the block is only
 * coloured. Every reference is checked on its own, so an unset one skips its effect and leaves the
 * others working.
 */
#include "gameplay/finish/bonus_animation.h"

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "gameplay/finish/finish_enemy.h"

namespace Velkar {

VELKAR_REFLECT(Velkar::BonusAnimation) {
    type.Field<&BonusAnimation::color>()
        .Field<&BonusAnimation::cubeMeshRenderer>()
        .Field<&BonusAnimation::texts>()
        .Field<&BonusAnimation::confety>()
        .Field<&BonusAnimation::animDuration>();
}

void BonusAnimation::OnCreate() {
    if (FinishEnemy* enemy = GetObject().GetComponent<FinishEnemy>()) {
        enemy->OnDie.Subscribe(this, &BonusAnimation::OnEnemyDie);
    }
    // Its own copy, so colouring this block leaves the others alone.
    if (engine::MeshRenderer* cube = cubeMeshRenderer.Get()) cube->GetMaterial()->SetColor(color);
}

void BonusAnimation::OnEnemyDie() {
    if (engine::MeshRenderer* cube = cubeMeshRenderer.Get()) {
        // Both lambdas capture this shared pointer, so the material stays alive as long as the
        // tween holds them, even if the renderer goes first.
        std::shared_ptr<engine::Material> material = cube->GetMaterial();
        engine::tween::To<engine::Color>([material] { return material->GetColor(); },
                                         [material](engine::Color c) { material->SetColor(c); },
                                         engine::Color::White(), animDuration)
            .BindTo(*this);
    }
    if (engine::Object* labels = texts.Get())
        engine::tween::LocalScale(*labels, engine::Vec3(1.3f), animDuration);
    if (engine::Object* burst = confety.Get()) burst->SetActive(true);
}

}  // namespace Velkar
