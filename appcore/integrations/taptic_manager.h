// The haptics service: passes feedback requests to the configured haptics client while the
// player's vibration switch (persisted) and the settings' haptics option are both on.
#pragma once

#include "appcore/integrations/taptic_client.h"
#include "appcore/integrations/taptic_type.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace AppCore {

class TapticManager final : public engine::Component {
    VELKAR_REFLECTED(TapticManager);

public:
    // The live manager, or null (none is made with the haptics option off).
    static TapticManager* Instance();

    // Raised on every write of Enabled, with the value written.
    engine::Event<bool> OnTapticEnabled;

    // The persisted switch (TapticEnabled in the data container; on when nothing is stored),
    // read anew on every call.
    bool Enabled() const;
    // Persists the switch, then raises OnTapticEnabled, also when the value is unchanged.
    void SetEnabled(bool value);

    // Plays the haptic when the switch is on, the settings' option is on and there is a
    // client; otherwise does nothing.
    void Call(TapticType tapticType);

    void OnCreate() override;

private:
    engine::Ref<TapticClient> _tapticClient;
};

}  // namespace AppCore
