// engine::RecentFew: the last few things a reader asked for, kept at hand. A level names a few
// names, component types and assets over and over, one after another, and a look along a
// handful of entries is cheaper than a search of a table. When all N places are taken, a new
// entry takes the place of the oldest.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T, std::size_t N>
class RecentFew {
public:
    // The first kept entry for which `matches(entry)` holds, or null.
    template <class Matches>
    T* Find(Matches&& matches) {
        for (T& entry : entries_) {
            if (matches(entry)) return &entry;
        }
        return nullptr;
    }
    T& Keep(T entry) {
        if (entries_.size() < N) {
            entries_.reserve(N);
            entries_.push_back(std::move(entry));
            return entries_.back();
        }
        T& replaced = entries_[oldest_];
        replaced = std::move(entry);
        oldest_ = (oldest_ + 1) % N;
        return replaced;
    }
    void Clear() {
        entries_.clear();
        oldest_ = 0;
    }

private:
    std::vector<T> entries_;
    std::size_t oldest_ = 0;
};

}  // namespace engine
