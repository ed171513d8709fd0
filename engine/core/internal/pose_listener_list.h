// The listeners an object tells of its pose changes, in one word: most objects have none, an
// object with a collider has one, and only a few have more. None is a null word, one is the
// listener itself, and more are a list the word points to (marked by its lowest bit, which a
// listener's address never has set).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class PoseListener;

namespace detail {

class PoseListenerList {
public:
    PoseListenerList() = default;
    PoseListenerList(const PoseListenerList&) = delete;
    PoseListenerList& operator=(const PoseListenerList&) = delete;
    ~PoseListenerList() { delete Many(); }

    bool Empty() const { return word_ == 0; }

    void Add(PoseListener& listener) {
        if (word_ == 0) {
            word_ = reinterpret_cast<std::uintptr_t>(&listener);
            return;
        }
        std::vector<PoseListener*>* many = Many();
        if (!many) {
            many = new std::vector<PoseListener*>{One()};
            word_ = reinterpret_cast<std::uintptr_t>(many) | kManyBit;
        }
        many->push_back(&listener);
    }

    // Takes off the first entry of `listener`, if it has one.
    void Remove(PoseListener& listener) {
        if (std::vector<PoseListener*>* many = Many()) {
            auto found = std::find(many->begin(), many->end(), &listener);
            if (found != many->end()) many->erase(found);
            if (many->empty()) {
                delete many;
                word_ = 0;
            }
        } else if (One() == &listener) {
            word_ = 0;
        }
    }

    // In the order they were added.
    template <class F>
    void ForEach(F&& tell) const {
        if (const std::vector<PoseListener*>* many = Many()) {
            for (PoseListener* listener : *many)
                tell(*listener);
        } else if (PoseListener* one = One()) {
            tell(*one);
        }
    }

private:
    static constexpr std::uintptr_t kManyBit = 1;

    PoseListener* One() const { return word_ & kManyBit ? nullptr : reinterpret_cast<PoseListener*>(word_); }
    std::vector<PoseListener*>* Many() const {
        return word_ & kManyBit ? reinterpret_cast<std::vector<PoseListener*>*>(word_ & ~kManyBit) : nullptr;
    }

    std::uintptr_t word_ = 0;
};

}  // namespace detail
}  // namespace engine
