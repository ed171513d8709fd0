// engine::physics_detail::MovedQueue: what moved since the last step, in the order it moved,
// so the step looks at these instead of at every volume of the world. Each queued item knows
// its place (`movedSlot`, -1: not queued). Private to the physics world.
#pragma once

#include <cstddef>
#include <vector>

namespace engine::physics_detail {

template <class T>
class MovedQueue {
public:
    void Push(T& item) {
        if (item.movedSlot >= 0) return;
        item.movedSlot = static_cast<int>(items_.size());
        items_.push_back(&item);
    }
    // Leaves a hole, so the order of the rest stays the order they moved in.
    void Remove(T& item) {
        if (item.movedSlot < 0) return;
        items_[static_cast<std::size_t>(item.movedSlot)] = nullptr;
        item.movedSlot = -1;
    }
    std::vector<T*> Take() {
        std::vector<T*> taken;
        taken.swap(items_);
        std::erase(taken, nullptr);
        for (T* item : taken)
            item->movedSlot = -1;
        return taken;
    }

private:
    std::vector<T*> items_;
};

}  // namespace engine::physics_detail
