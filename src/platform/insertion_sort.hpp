// A stable sort that needs no memory of its own (std::stable_sort asks the heap for a
// buffer). It is quick on lists that are nearly in order, as drawing orders are: most
// elements share a sorting order and arrive in creation order.
#pragma once

#include <iterator>
#include <utility>

namespace platform {

template <class It, class Less>
void InsertionSort(It first, It last, Less less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        while (j != first) {
            It before = std::prev(j);
            if (!less(value, *before)) break;
            *j = std::move(*before);
            j = before;
        }
        *j = std::move(value);
    }
}

}  // namespace platform
