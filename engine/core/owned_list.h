// engine::OwnedList<T>: an ordered list of owned T (an object's children and components, a
// scene's roots) in one word. A long level has hundreds of thousands of objects and most have
// no children and one or two components: a std::vector is three words each, and an empty
// list here is a null word with nothing allocated. Its count and room sit in front of the
// items in the one block it allocates.
//
// It behaves as a std::vector of std::unique_ptr does for what the engine uses: items keep
// their order, erasing one moves the later ones down and destroys the erased item while the
// list is being shifted (as the vector does), and clearing destroys them first to last.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

namespace engine {

template <class T>
class OwnedList {
public:
    using Item = std::unique_ptr<T>;
    using iterator = Item*;
    using const_iterator = const Item*;

    OwnedList() = default;
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;
    ~OwnedList() {
        clear();
        Free(block_);
    }

    std::size_t size() const { return block_ ? block_->size : 0; }
    bool empty() const { return size() == 0; }

    iterator begin() { return block_ ? Items(block_) : nullptr; }
    iterator end() { return begin() + size(); }
    const_iterator begin() const { return block_ ? Items(block_) : nullptr; }
    const_iterator end() const { return begin() + size(); }

    Item& operator[](std::size_t index) { return begin()[index]; }
    const Item& operator[](std::size_t index) const { return begin()[index]; }
    Item& back() { return begin()[size() - 1]; }

    void reserve(std::size_t count) {
        if (count > capacity()) Grow(count);
    }

    void push_back(Item item) { insert(end(), std::move(item)); }

    iterator insert(const_iterator at, Item item) {
        const std::size_t index = static_cast<std::size_t>(at - begin());
        const std::size_t count = size();
        if (count == capacity()) Grow(std::max<std::size_t>(count * 2, 1));
        Item* items = begin();
        new (items + count) Item();
        std::move_backward(items + index, items + count, items + count + 1);
        items[index] = std::move(item);
        ++block_->size;
        return items + index;
    }

    iterator erase(const_iterator at) {
        Item* items = begin();
        const std::size_t index = static_cast<std::size_t>(at - items);
        const std::size_t count = size();
        std::move(items + index + 1, items + count, items + index);
        --block_->size;
        items[count - 1].~Item();
        return items + index;
    }

    void clear() {
        if (!block_) return;
        Item* items = Items(block_);
        const std::size_t count = block_->size;
        for (std::size_t i = 0; i < count; ++i)
            items[i].reset();
        for (std::size_t i = 0; i < count; ++i)
            items[i].~Item();
        block_->size = 0;
    }

private:
    struct Block {
        std::uint32_t size;
        std::uint32_t capacity;
    };
    static_assert(alignof(Item) <= alignof(std::max_align_t));
    static constexpr std::size_t kItemsAt =
        (sizeof(Block) + alignof(Item) - 1) / alignof(Item) * alignof(Item);

    static Item* Items(Block* block) {
        return std::launder(reinterpret_cast<Item*>(reinterpret_cast<unsigned char*>(block) + kItemsAt));
    }
    static const Item* Items(const Block* block) { return Items(const_cast<Block*>(block)); }
    static void Free(Block* block) {
        if (block) ::operator delete(block);
    }

    std::size_t capacity() const { return block_ ? block_->capacity : 0; }

    void Grow(std::size_t capacity) {
        auto* grown = static_cast<Block*>(::operator new(kItemsAt + capacity * sizeof(Item)));
        grown->size = static_cast<std::uint32_t>(size());
        grown->capacity = static_cast<std::uint32_t>(capacity);
        Item* to = Items(grown);
        if (block_) {
            Item* from = Items(block_);
            for (std::size_t i = 0; i < block_->size; ++i) {
                new (to + i) Item(std::move(from[i]));
                from[i].~Item();
            }
            Free(block_);
        }
        block_ = grown;
    }

    Block* block_ = nullptr;
};

}  // namespace engine
