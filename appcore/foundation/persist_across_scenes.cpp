/*
 * Marks its object, once created, to survive scene changes.
 */
#include "appcore/foundation/persist_across_scenes.h"

#include "engine/core/object.h"

VELKAR_REFLECT(Pyxo::PersistAcrossScenes) {}

namespace Pyxo {

void PersistAcrossScenes::OnCreate() {
    GetObject().MarkSurvivesSceneChanges();
}

}  // namespace Pyxo
