// A springboard: throws the player into a spinning jump at every new contact.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace Velkar {

class Tramplin : public engine::Component {
    VELKAR_REFLECTED(Tramplin);

public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Velkar
