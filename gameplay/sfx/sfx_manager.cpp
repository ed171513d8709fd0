#include "gameplay/sfx/sfx_manager.h"

#include "engine/core/object.h"

namespace Velkar {

engine::Ref<SFXManager> SFXManager::Instance;

VELKAR_REFLECT(Velkar::SFXManager) {
    type.Field("WinClip", &SFXManager::WinClip)
        .Field("LoseClip", &SFXManager::LoseClip)
        .Field("CollectCrystalClip", &SFXManager::CollectCrystalClip)
        .Field("KillClip", &SFXManager::KillClip)
        .Field("SwordWhooshClip", &SFXManager::SwordWhooshClip)
        .Field("JumpClip", &SFXManager::JumpClip)
        .Field("HitClip", &SFXManager::HitClip)
        .Field("FinishFlagsClip", &SFXManager::FinishFlagsClip)
        .Field("DieClip", &SFXManager::DieClip)
        .Field("ButtonClip", &SFXManager::ButtonClip);
}

void SFXManager::OnCreate() {
    if (Instance) {
        engine::Destroy(GetObject());
        return;
    }
    Instance = engine::Ref<SFXManager>(this);
}

}  // namespace Velkar
