// engine::ui::CanvasGroup: opacity and interactivity for everything below its object. Alphas
// multiply down the tree; a group that is not interactable switches off every control below
// it; one that does not block raycasts lets the pointer through to what lies beneath.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine::ui {

class CanvasGroup final : public Component {
    VELKAR_REFLECTED(CanvasGroup);

public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { alpha_ = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }

    // False when any enabled group on the object or above it is not interactable. (Alpha and
    // raycast blocking are gathered by the UI's layout walk on its way down the tree.)
    static bool EffectiveInteractable(const Object& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
