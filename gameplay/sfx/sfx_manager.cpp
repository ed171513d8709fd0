#include "gameplay/sfx/sfx_manager.h"

#include "engine/core/object.h"

namespace Velkar {

engine::Ref<SFXManager> SFXManager::Instance;

VELKAR_REFLECT(Velkar::SFXManager) {
    type.Field<&SFXManager::WinClip>()
        .Field<&SFXManager::LoseClip>()
        .Field<&SFXManager::CollectCrystalClip>()
        .Field<&SFXManager::KillClip>()
        .Field<&SFXManager::SwordWhooshClip>()
        .Field<&SFXManager::JumpClip>()
        .Field<&SFXManager::HitClip>()
        .Field<&SFXManager::FinishFlagsClip>()
        .Field<&SFXManager::DieClip>()
        .Field<&SFXManager::ButtonClip>();
}

void SFXManager::OnCreate() {
    if (Instance) {
        engine::Destroy(GetObject());
        return;
    }
    Instance = engine::Ref<SFXManager>(this);
}

}  // namespace Velkar
