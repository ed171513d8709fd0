/*
 * Registers the loadable services' base with reflection, adding no fields.
 */
#include "appcore/foundation/service_initializer.h"

VELKAR_REFLECT(AppCore::ServiceInitializer) {}
