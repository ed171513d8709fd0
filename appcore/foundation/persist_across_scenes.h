// Keeps the object it is on (its root, for a child) alive across every scene change.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Pyxo {

class PersistAcrossScenes final : public engine::Component {
    VELKAR_REFLECTED(PersistAcrossScenes);

public:
    void OnCreate() override;
};

}  // namespace Pyxo
