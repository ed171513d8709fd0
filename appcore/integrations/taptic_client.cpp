/*
 * Registers the platform names and the client base type with the engine's reflection.
 */
#include "appcore/integrations/taptic_client.h"

VELKAR_ENUM(AppCore::RuntimePlatform, {{"Android", AppCore::RuntimePlatform::Android},
                                       {"IPhonePlayer", AppCore::RuntimePlatform::IPhonePlayer}});

VELKAR_REFLECT(AppCore::TapticClient) {}
