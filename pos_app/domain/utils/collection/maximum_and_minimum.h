#pragma once

#include <optional>
#include <vector>

namespace pos {

struct MaximumAndMinimum {
    // The first of the largest elements: `compare(a, b)` is above 0 when `a`
    // ranks above `b`, and an element replaces the one kept only when it
    // ranks strictly above it. None for an empty list.
    template <typename T, typename Compare>
    static std::optional<T> findMaxBy(const std::vector<T>& list, Compare compare) {
        if (list.empty()) return std::nullopt;
        const T* best = &list.front();
        for (const auto& element : list) {
            if (compare(element, *best) > 0) best = &element;
        }
        return *best;
    }
};

}  // namespace pos
