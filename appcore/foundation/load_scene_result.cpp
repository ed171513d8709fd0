/*
 * Registers the outcomes of a scene change with their names, so that reflection can translate
 * between them.
 */
#include "appcore/foundation/load_scene_result.h"

#include "engine/core/reflection.h"

VELKAR_ENUM(AppCore::LoadSceneResult, {{"Success", AppCore::LoadSceneResult::Success},
                                       {"Failed", AppCore::LoadSceneResult::Failed},
                                       {"Interrupted", AppCore::LoadSceneResult::Interrupted}});
