// Liveness shared between an object or component and every reference to it. The token is
// cleared the moment the owner is destroyed, so references read as absent at once while
// the memory itself is freed at the end of the frame.
#pragma once

#include <memory>
#include <string>

#include "engine/core/checked_build.h"

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
#if VELKAR_CHECKED
    // What the owner was ("Velkar::Enemy on 'Level/Track/Enemy'"), for the message of a
    // reference used after it was destroyed; empty when it went without a Destroy.
    std::string epitaph;
#endif
};
}  // namespace detail

// Base of everything that references and event subscriptions can watch. The token is made
// the first time something asks to watch: most objects and components of a long level (and
// every one in a stored template) are never watched, and each token is an allocation.
class Lifetimed {
public:
    Lifetimed() = default;
    Lifetimed(const Lifetimed&) = delete;
    Lifetimed& operator=(const Lifetimed&) = delete;
    virtual ~Lifetimed() {
        if (life_) life_->alive = false;
    }

    bool IsAlive() const { return alive_; }
    const std::shared_ptr<detail::Life>& LifeToken() const {
        if (!life_) {
            life_ = std::make_shared<detail::Life>();
            life_->alive = alive_;
        }
        return life_;
    }

protected:
    void MarkDead() {
        alive_ = false;
        if (life_) life_->alive = false;
    }
    // `describe()` says what died, for the references watching it; only checked builds call it.
    template <class Describe>
    void MarkDead(Describe&& describe) {
        MarkDead();
#if VELKAR_CHECKED
        if (life_) life_->epitaph = describe();
#else
        (void)describe;
#endif
    }

private:
    mutable std::shared_ptr<detail::Life> life_;
    bool alive_ = true;
};

}  // namespace engine
