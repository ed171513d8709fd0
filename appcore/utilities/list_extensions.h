// AppCore::ListExtensions: taking elements out of a list and shuffling it, drawing indices
// from the game's shared random generator (engine::Random), so a seeded run repeats.
#pragma once

#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace AppCore {

class ListExtensions {
public:
    ListExtensions() = delete;

    // The element at `index`, removed. An index outside the list throws std::out_of_range.
    template <class T>
    static T GetAndRemove(std::vector<T>& list, int index) {
        T taken = std::move(list.at(static_cast<std::size_t>(index)));
        list.erase(list.begin() + index);
        return taken;
    }
    // The pickers below throw std::out_of_range("List is empty") on an empty list.
    template <class T>
    static T GetFirstAndRemove(std::vector<T>& list) {
        RequireElements(list);
        return GetAndRemove(list, 0);
    }
    template <class T>
    static T GetLastAndRemove(std::vector<T>& list) {
        RequireElements(list);
        return GetAndRemove(list, static_cast<int>(list.size()) - 1);
    }
    // An element at a uniformly drawn index from 0 to count - 1.
    template <class T>
    static T GetRandom(const std::vector<T>& list) {
        RequireElements(list);
        return list[static_cast<std::size_t>(engine::Random::Index(static_cast<int>(list.size())))];
    }
    template <class T>
    static T GetRandomAndRemove(std::vector<T>& list) {
        RequireElements(list);
        return GetAndRemove(list, engine::Random::Index(static_cast<int>(list.size())));
    }
    // Empties the list into a scratch list, then moves uniformly drawn elements of the
    // scratch list to the end of the list one at a time.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        std::vector<T> scratch = std::move(list);
        list.clear();
        list.reserve(scratch.size());
        while (!scratch.empty())
            list.push_back(GetAndRemove(scratch, engine::Random::Index(static_cast<int>(scratch.size()))));
    }

private:
    template <class T>
    static void RequireElements(const std::vector<T>& list) {
        if (list.empty()) throw std::out_of_range("List is empty");
    }
};

}  // namespace AppCore
