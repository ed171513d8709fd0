// Velkar::ButtonImpact: gives every click of the button on its object a light haptic tap and
// the click sound.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Velkar {

class ButtonImpact : public engine::Component {
    VELKAR_REFLECTED(ButtonImpact);

public:
    void OnCreate() override;

private:
    void Impact();
};

}  // namespace Velkar
