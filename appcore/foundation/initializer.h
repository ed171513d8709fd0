// The start scene's one component: creates the framework services once per run, runs the
// loadable services the settings list, and asks for the first scene once they have all
// loaded.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace AppCore {

class Initializer final : public engine::Component {
    VELKAR_REFLECTED(Initializer);

public:
    void OnCreate() override;

    // Whether start-up has run in this run of the game (the start scene may load again).
    static bool IsInitialized() { return _isInitialized; }

private:
    friend class InitializerLifetime;

    engine::Routine LoadRoutine();
    void RequestFirstScene();

    static bool _isInitialized;
};

}  // namespace AppCore
