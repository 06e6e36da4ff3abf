#pragma once
// A heap sort for the engine's few sorts (canvases by order, new behaviours by creation, saved
// generations, atlas sprites). std::sort brings an introsort, an insertion sort and three fixed-size
// sorting networks per element type, about 2 KB of WebAssembly each; this is one small loop.
// O(n log n) always, allocates nothing, and, like std::sort, not stable: use it where no two
// elements compare equal, or where equal ones cannot be told apart.
#include <iterator>
#include <utility>

namespace wg {

template <class RandomIt, class Less>
void HeapSort(RandomIt first, RandomIt last, Less less) {
    using std::swap;
    using Index = typename std::iterator_traits<RandomIt>::difference_type;
    const Index count = last - first;
    // Sifts the element at `root` down through a heap of `size` elements.
    auto siftDown = [&](Index root, Index size) {
        for (Index child; (child = 2 * root + 1) < size; root = child) {
            if (child + 1 < size && less(first[child], first[child + 1])) ++child;
            if (!less(first[root], first[child])) return;
            swap(first[root], first[child]);
        }
    };
    for (Index i = count / 2; i-- > 0;) siftDown(i, count);
    for (Index end = count; end > 1;) {
        --end;
        swap(first[0], first[end]);
        siftDown(0, end);
    }
}

template <class RandomIt>
void HeapSort(RandomIt first, RandomIt last) {
    HeapSort(first, last, [](const auto& a, const auto& b) { return a < b; });
}

} // namespace wg
