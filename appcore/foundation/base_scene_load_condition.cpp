/*
 * Registers the abstract condition with reflection, with no fields to list.
 */
#include "appcore/foundation/base_scene_load_condition.h"

VELKAR_REFLECT(AppCore::BaseSceneLoadCondition) {}
