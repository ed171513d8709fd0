#include "gameplay/sfx/sfx_manager.h"

#include "engine/core/object.h"

namespace Velkar {

engine::Ref<SFXManager> SFXManager::Instance;

// Every sound of the game is named here and loaded with the scene, and each is played later if
// at all: a clip's file is found now and read when it is first played.
VELKAR_REFLECT(Velkar::SFXManager) {
    type.Field<&SFXManager::WinClip>(engine::kReadWhenUsed)
        .Field<&SFXManager::LoseClip>(engine::kReadWhenUsed)
        .Field<&SFXManager::CollectCrystalClip>(engine::kReadWhenUsed)
        .Field<&SFXManager::KillClip>(engine::kReadWhenUsed)
        .Field<&SFXManager::SwordWhooshClip>(engine::kReadWhenUsed)
        .Field<&SFXManager::JumpClip>(engine::kReadWhenUsed)
        .Field<&SFXManager::HitClip>(engine::kReadWhenUsed)
        .Field<&SFXManager::FinishFlagsClip>(engine::kReadWhenUsed)
        .Field<&SFXManager::DieClip>(engine::kReadWhenUsed)
        .Field<&SFXManager::ButtonClip>(engine::kReadWhenUsed);
}

void SFXManager::OnCreate() {
    if (Instance) {
        engine::Destroy(GetObject());
        return;
    }
    Instance = engine::Ref<SFXManager>(this);
}

}  // namespace Velkar
