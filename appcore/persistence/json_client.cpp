/*
 * Registers JsonClient with the engine's reflection, listing no fields.
 */
#include "appcore/persistence/json_client.h"

VELKAR_REFLECT(AppCore::JsonClient) {}
