// The game's loadable start-up service: creates the analytics manager and reports loaded once
// that manager is initialised.
#pragma once

#include "appcore/foundation/service_initializer.h"
#include "appcore/integrations/analytics_manager.h"
#include "engine/core/ref.h"

namespace Pyxo {

class AppInitializer final : public AppCore::ServiceInitializer {
    VELKAR_REFLECTED(AppInitializer);
    VELKAR_REFLECTED_BASE(AppCore::ServiceInitializer);

public:
    // A new object "AnalyticsManager" with the manager on it.
    void StartLoad(engine::Component& caller) override;
    bool IsLoaded() const override;

private:
    engine::Ref<AnalyticsManager> _amInstance;
};

}  // namespace Pyxo
