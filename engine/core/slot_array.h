// engine::SlotArray<T, &T::slot>: an unordered list of pointers whose items each know their own
// index (an int member, -1 while not listed), so adding and removing cost the same whatever
// the size: a removed item's place is taken by the last one. The array keeps every listed
// item's index in step; nothing outside it writes the slot member.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/misuse.h"

namespace engine {

template <class T, int T::*Slot>
class SlotArray {
public:
    bool Contains(const T& item) const { return item.*Slot >= 0; }

    // Lists `item` at the end; an item already listed stays where it is.
    void Add(T& item) {
        if (Contains(item)) return;
        item.*Slot = static_cast<int>(items_.size());
        items_.push_back(&item);
    }

    // Takes `item` out, moving the last item into its place. Returns the index the last item
    // moved to, or -1 when none moved (`item` was last, or not listed).
    int Remove(T& item) {
        const int slot = item.*Slot;
        if (slot < 0) return -1;
        VELKAR_MISUSE_IF_V(static_cast<std::size_t>(slot) >= items_.size() ||
                               items_[static_cast<std::size_t>(slot)] != &item,
                           -1, "SlotArray::Remove: the item at slot {} is listed in another array", slot);
        item.*Slot = -1;
        T* last = items_.back();
        items_.pop_back();
        if (last == &item) return -1;
        items_[static_cast<std::size_t>(slot)] = last;
        last->*Slot = slot;
        return slot;
    }

    // Empties the array and hands over its items, in their order, all marked not listed.
    std::vector<T*> TakeAll() {
        std::vector<T*> taken;
        taken.swap(items_);
        for (T* item : taken)
            item->*Slot = -1;
        return taken;
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](std::size_t index) const { return items_[index]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
};

}  // namespace engine
