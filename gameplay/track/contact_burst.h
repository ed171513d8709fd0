// A puff of particles whenever the player touches this object's trigger volume: dust thrown
// up from a springboard as it launches the player. Works beside the object's own behaviour,
// which hears the same contact.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/reflection.h"

namespace engine {
class ParticleEffect;
}

namespace Velkar {

class ContactBurst final : public engine::Component {
    VELKAR_REFLECTED(ContactBurst);

public:
    engine::Ref<engine::ParticleEffect> burst;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Velkar
