// Liveness shared between an object or component and every reference to it. The token is
// cleared the moment the owner is destroyed, so references read as absent at once while
// the memory itself is freed at the end of the frame.
#pragma once

#include <memory>

namespace engine {

namespace detail {
struct Life {
    bool alive = true;
};
}  // namespace detail

// Base of everything that references and event subscriptions can watch.
class Lifetimed {
public:
    Lifetimed() : life_(std::make_shared<detail::Life>()) {}
    Lifetimed(const Lifetimed&) = delete;
    Lifetimed& operator=(const Lifetimed&) = delete;
    virtual ~Lifetimed() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<detail::Life> life_;
};

}  // namespace engine
