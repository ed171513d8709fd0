// Liveness shared between an object or component and every reference to it. The token is
// cleared the moment the owner is destroyed, so references read as absent at once while
// the memory itself is freed at the end of the frame.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/checked_build.h"

namespace engine {

namespace detail {
struct Life {
    // How many handles hold it; the last to let go frees it.
    std::atomic<std::uint32_t> holders{1};
    bool alive = true;
#if VELKAR_CHECKED
    // What the owner was ("Velkar::Enemy on 'Level/Track/Enemy'"), for the message of a
    // reference used after it was destroyed; empty when it went without a Destroy.
    std::string epitaph;
#endif
};

// Counts the deaths of watched owners (a token turning false), so what watches many of them
// (the tween lanes) can tell with one read that none of them died since it last looked.
extern std::atomic<std::uint64_t> g_livesEnded;
inline void NoteLifeEnded() {
    g_livesEnded.fetch_add(1, std::memory_order_relaxed);
}
inline std::uint64_t LivesEnded() {
    return g_livesEnded.load(std::memory_order_relaxed);
}
// A shared hold on a Life, one pointer wide (a shared_ptr is two): every object and component
// has room for one, and every reference and watched subscription holds one.
class LifeHandle {
public:
    LifeHandle() = default;
    LifeHandle(std::nullptr_t) {}
    static LifeHandle Make(bool alive) {
        LifeHandle handle;
        handle.life_ = new Life;
        handle.life_->alive = alive;
        return handle;
    }
    LifeHandle(const LifeHandle& other) : life_(other.life_) {
        if (life_) life_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    LifeHandle(LifeHandle&& other) noexcept : life_(std::exchange(other.life_, nullptr)) {}
    LifeHandle& operator=(LifeHandle other) noexcept {
        std::swap(life_, other.life_);
        return *this;
    }
    ~LifeHandle() { reset(); }

    void reset() {
        if (life_ && life_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete life_;
        life_ = nullptr;
    }
    Life* get() const { return life_; }
    Life* operator->() const { return life_; }
    explicit operator bool() const { return life_ != nullptr; }
    bool operator==(std::nullptr_t) const { return life_ == nullptr; }
    bool operator==(const LifeHandle& other) const { return life_ == other.life_; }

private:
    Life* life_ = nullptr;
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
        if (life_) {
            life_->alive = false;
            detail::NoteLifeEnded();
        }
    }

    bool IsAlive() const { return alive_; }
    const detail::LifeHandle& LifeToken() const {
        if (!life_) life_ = detail::LifeHandle::Make(alive_);
        return life_;
    }

protected:
    void MarkDead() {
        alive_ = false;
        if (life_) {
            life_->alive = false;
            detail::NoteLifeEnded();
        }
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
    mutable detail::LifeHandle life_;
    bool alive_ = true;
};

}  // namespace engine
