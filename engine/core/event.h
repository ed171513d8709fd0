// engine::Event<Args...>: a multicast callback list.
// - Subscribers run in subscription order, synchronously, inside Raise.
// - Raise calls a snapshot of the list taken when it is raised: subscribing or
//   unsubscribing during a raise affects the next raise only.
// - Unsubscribe removes the last equal subscription.
// - A subscription whose target object or component has been destroyed is skipped and
//   dropped, so a handler never runs on a dead object.
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/lifetime.h"

namespace engine {

namespace detail {
// Identifies a subscription for unsubscribing: the target's address and, for a member
// function, the member pointer's bytes.
struct SubscriptionKey {
    const void* target = nullptr;
    unsigned char method[2 * sizeof(void*)] = {};
    bool operator==(const SubscriptionKey& other) const {
        return target == other.target && std::memcmp(method, other.method, sizeof(method)) == 0;
    }
};

template <class M>
SubscriptionKey MakeKey(const void* target, M method) {
    static_assert(sizeof(M) <= sizeof(SubscriptionKey::method));
    SubscriptionKey key;
    key.target = target;
    std::memcpy(key.method, &method, sizeof(M));
    return key;
}
}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A member function of a target. Objects and components are watched for destruction;
    // any other target must unsubscribe before it goes away.
    template <class T, class R, class... P>
    void Subscribe(T* target, R (T::*method)(P...)) {
        Add(
            detail::MakeKey(target, method), [target, method](Args... args) { (target->*method)(args...); },
            LifeOf(target));
    }
    template <class T, class R, class... P>
    void Unsubscribe(T* target, R (T::*method)(P...)) {
        Remove(detail::MakeKey(target, method));
    }

    // A callable under an explicit key; `owner`, when given, is watched for destruction.
    void Subscribe(const void* key, Handler handler, const Lifetimed* owner = nullptr) {
        Add(detail::MakeKey(key, nullptr), std::move(handler), owner ? owner->LifeToken() : nullptr);
    }
    void Unsubscribe(const void* key) { Remove(detail::MakeKey(key, nullptr)); }

    void Raise(Args... args) {
        if (!subscribers_ || subscribers_->empty()) return;
        std::shared_ptr<const List> snapshot = subscribers_;
        bool sawDead = false;
        for (const Subscription& subscription : *snapshot) {
            if (subscription.watched && !subscription.life->alive) {
                sawDead = true;
                continue;
            }
            subscription.handler(args...);
        }
        if (sawDead) DropDead();
    }
    void operator()(Args... args) { Raise(args...); }

    // Live subscriptions only.
    int Count() const {
        if (!subscribers_) return 0;
        return static_cast<int>(
            std::count_if(subscribers_->begin(), subscribers_->end(),
                          [](const Subscription& s) { return !s.watched || s.life->alive; }));
    }
    bool HasSubscribers() const { return Count() > 0; }
    void Clear() { subscribers_.reset(); }

private:
    struct Subscription {
        detail::SubscriptionKey key;
        Handler handler;
        detail::LifeHandle life;
        bool watched = false;
    };
    using List = std::vector<Subscription>;

    template <class T>
    static detail::LifeHandle LifeOf(T* target) {
        if constexpr (std::is_base_of_v<Lifetimed, T>) {
            return target->LifeToken();
        } else {
            return nullptr;
        }
    }

    // Copy on write: a raise in progress keeps iterating its own snapshot.
    List& Writable() {
        if (!subscribers_) {
            subscribers_ = std::make_shared<List>();
        } else if (subscribers_.use_count() > 1) {
            subscribers_ = std::make_shared<List>(*subscribers_);
        }
        return *subscribers_;
    }

    void Add(detail::SubscriptionKey key, Handler handler, detail::LifeHandle life) {
        bool watched = life != nullptr;
        Writable().push_back({key, std::move(handler), std::move(life), watched});
    }

    void Remove(const detail::SubscriptionKey& key) {
        if (!subscribers_) return;
        for (auto it = subscribers_->rbegin(); it != subscribers_->rend(); ++it) {
            if (it->key == key) {
                auto index = std::distance(subscribers_->begin(), it.base()) - 1;
                List& list = Writable();
                list.erase(list.begin() + index);
                return;
            }
        }
    }

    void DropDead() {
        List& list = Writable();
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const Subscription& s) { return s.watched && !s.life->alive; }),
                   list.end());
    }

    std::shared_ptr<List> subscribers_;
};

}  // namespace engine
