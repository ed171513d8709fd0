// AppCore::JsonClient: a JSON converter that lives as a component on a template prepared in
// the content (services/EngineJsonClient, services/LibraryJsonClient). The settings name the
// template; the client is shared and read-only and keeps no state.
#pragma once

#include "appcore/persistence/i_json_converter.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace AppCore {

class JsonClient : public engine::Component, public IJsonConverter {
    VELKAR_REFLECTED(JsonClient);
};

}  // namespace AppCore
