/*
 * Gives each haptic kind its name in the engine's reflection. A kind added to the enum needs a
 * line here and an entry in PackageTapticClient's table, which is indexed by the enum value; a
 * value of 8 would map to None there.
 */
#include "appcore/integrations/taptic_type.h"

#include "engine/core/reflection.h"

VELKAR_ENUM(AppCore::TapticType, {{"ImpactLight", AppCore::TapticType::ImpactLight},
                                  {"ImpactMedium", AppCore::TapticType::ImpactMedium},
                                  {"ImpactHeavy", AppCore::TapticType::ImpactHeavy},
                                  {"NotificationSuccess", AppCore::TapticType::NotificationSuccess},
                                  {"NotificationWarning", AppCore::TapticType::NotificationWarning},
                                  {"NotificationError", AppCore::TapticType::NotificationError},
                                  {"Selection", AppCore::TapticType::Selection},
                                  {"Soft", AppCore::TapticType::Soft}});
