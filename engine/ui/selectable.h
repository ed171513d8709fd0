// engine::ui::Selectable: a control the player can use while it and every canvas group above
// it are interactable.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine::ui {

class Selectable : public Component {
    VELKAR_REFLECTED(Selectable);

public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Own flag, every group above, and active and enabled.
    bool IsInteractable() const;

protected:
    bool interactable_ = true;
};

}  // namespace engine::ui
