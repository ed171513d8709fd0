// engine::Ref<T>: a weak reference to an object, a component or an interface one of them
// implements. It reads as absent once its target is destroyed, so "is it still there?" and
// "get it" are one call.
//
// `->` and `*` are for a target the caller knows is there. Checked builds (debug, sanitizers)
// make sure: on an absent target they stop with a message naming the reference's type and
// what the target was; release builds do not check.
#pragma once

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/checked_build.h"
#include "engine/core/lifetime.h"
#include "engine/core/type_name.h"

namespace engine {

namespace detail {
// Stops the program: a Ref<`type`> was dereferenced with no target (`life` null: it never had
// one).
[[noreturn]] void AbsentTargetUsed(std::string_view type, const Life* life);
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From anything whose liveness can be watched (an object or a component).
    template <class U,
              class = std::enable_if_t<std::is_convertible_v<U*, T*> && std::is_base_of_v<Lifetimed, U>>>
    Ref(U* target) : ptr_(target), life_(target ? target->LifeToken() : nullptr) {}
    // From an interface pointer whose liveness is that of its owner.
    Ref(T* target, const Lifetimed& owner) : ptr_(target), life_(owner.LifeToken()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        ptr_ = nullptr;
        life_.reset();
    }

    // Two references are equal when they name the same live target, or are both absent.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ref;

    T* Checked() const {
#if VELKAR_CHECKED
        T* target = Get();
        if (!target) [[unlikely]]
            detail::AbsentTargetUsed(detail::TypeName<T>(), life_.get());
        return target;
#else
        return Get();
#endif
    }

    T* ptr_ = nullptr;
    detail::LifeHandle life_;
};

}  // namespace engine
