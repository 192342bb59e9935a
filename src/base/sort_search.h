// Sort and binary search over arrays of fixed-size elements.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx {

using ElementCompare = int (*)(const void* a, const void* b, void* context);

// In-place quick sort with an explicit stack of pending ranges.
void sortElements(void* elements, std::size_t count, std::size_t size, ElementCompare compare, void* context = nullptr);

struct SearchResult {
    std::size_t index;  // first equal element, or the insertion place
    bool found;
};

// compare(key, element): the first element equal to key (stepping back over
// equal neighbours), or where key would be inserted.
SearchResult binarySearch(const void* key, const void* elements, std::size_t count, std::size_t size,
                          ElementCompare compare, void* context = nullptr);

}  // namespace vx
