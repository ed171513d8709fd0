// The base of the loadable services that a settings asset lists as templates.
#pragma once

#include "appcore/foundation/i_loadable_service.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace AppCore {

class ServiceInitializer : public engine::Component, public ILoadableService {
    VELKAR_REFLECTED(ServiceInitializer);

public:
    bool DestroyScriptInstance() const override { return false; }
    bool DestroyObjectInstance() const override { return false; }
};

}  // namespace AppCore
