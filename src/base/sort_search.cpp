#include "base/sort_search.h"

#include <algorithm>
#include <cstring>

namespace vx {
namespace {

unsigned char* at(void* elements, std::size_t index, std::size_t size) {
    return static_cast<unsigned char*>(elements) + index * size;
}

void swapElements(unsigned char* a, unsigned char* b, std::size_t size) {
    if (a == b) return;
    unsigned char scratch[64];
    while (size > 0) {
        std::size_t piece = std::min(size, sizeof scratch);
        std::memcpy(scratch, a, piece);
        std::memcpy(a, b, piece);
        std::memcpy(b, scratch, piece);
        a += piece;
        b += piece;
        size -= piece;
    }
}

// Partitions [low, high] around its middle element, which waits at low
// while both scans run; scans stop at equal elements, so runs of equal keys
// still split in halves. Returns the pivot's final index.
std::size_t partition(void* elements, std::size_t low, std::size_t high, std::size_t size, ElementCompare compare,
                      void* context) {
    swapElements(at(elements, low + (high - low) / 2, size), at(elements, low, size), size);
    const unsigned char* pivot = at(elements, low, size);
    std::size_t i = low + 1;
    std::size_t j = high;
    for (;;) {
        while (i <= j && compare(at(elements, i, size), pivot, context) < 0) ++i;
        while (j > low && compare(at(elements, j, size), pivot, context) > 0) --j;
        if (i >= j) break;
        swapElements(at(elements, i, size), at(elements, j, size), size);
        ++i;
        --j;
    }
    swapElements(at(elements, low, size), at(elements, j, size), size);
    return j;
}

}  // namespace

void sortElements(void* elements, std::size_t count, std::size_t size, ElementCompare compare, void* context) {
    if (count < 2 || size == 0) return;
    struct Range {
        std::size_t low, high;  // inclusive
    };
    // The larger half is pushed and the smaller one taken at once, so the
    // stack never holds more than about log2(count) ranges.
    Range pending[64];
    int depth = 0;
    pending[depth++] = Range{0, count - 1};
    while (depth > 0) {
        Range range = pending[--depth];
        while (range.low < range.high) {
            std::size_t p = partition(elements, range.low, range.high, size, compare, context);
            Range left{range.low, p == 0 ? 0 : p - 1};
            Range right{p + 1, range.high};
            bool leftEmpty = p == range.low;
            bool rightEmpty = p == range.high;
            if (leftEmpty) {
                range = right;
            } else if (rightEmpty) {
                range = left;
            } else if (p - range.low < range.high - p) {
                pending[depth++] = right;
                range = left;
            } else {
                pending[depth++] = left;
                range = right;
            }
        }
    }
}

SearchResult binarySearch(const void* key, const void* elements, std::size_t count, std::size_t size,
                          ElementCompare compare, void* context) {
    auto element = [&](std::size_t i) { return static_cast<const unsigned char*>(elements) + i * size; };
    std::size_t low = 0;
    std::size_t high = count;  // exclusive
    while (low < high) {
        std::size_t middle = low + (high - low) / 2;
        int order = compare(key, element(middle), context);
        if (order < 0) {
            high = middle;
        } else if (order > 0) {
            low = middle + 1;
        } else {
            while (middle > 0 && compare(key, element(middle - 1), context) == 0) --middle;
            return SearchResult{middle, true};
        }
    }
    return SearchResult{low, false};
}

}  // namespace vx
