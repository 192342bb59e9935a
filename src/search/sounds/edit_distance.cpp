#include "search/sounds/edit_distance.h"

#include <algorithm>
#include <vector>

namespace vx {

namespace {

// Fills the table row by row, keeping the two rows before the current one
// (a transposition looks two rows back). Stops with bound + 1 once a whole
// row exceeds the bound: no later row can come back below it.
std::size_t boundedDistance(std::string_view a, std::string_view b, std::size_t bound) {
    const std::size_t width = b.size() + 1;
    std::vector<std::size_t> beforeLast(width), last(width), row(width);
    for (std::size_t j = 0; j < width; ++j) last[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        std::size_t smallest = row[0];
        for (std::size_t j = 1; j < width; ++j) {
            const std::size_t substitution = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            std::size_t best = std::min({last[j] + 1, row[j - 1] + 1, substitution});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                best = std::min(best, beforeLast[j - 2] + 1);
            }
            row[j] = best;
            smallest = std::min(smallest, best);
        }
        if (smallest > bound) return bound + 1;
        std::swap(beforeLast, last);
        std::swap(last, row);
    }
    return last[b.size()];
}

}  // namespace

std::size_t editDistance(std::string_view a, std::string_view b) {
    return boundedDistance(a, b, std::max(a.size(), b.size()));
}

bool withinEditDistance(std::string_view a, std::string_view b, std::size_t bound) {
    const std::size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (gap > bound) return false;
    if (bound == 0) return a == b;
    return boundedDistance(a, b, bound) <= bound;
}

std::size_t spellingBound(std::size_t typedLength) {
    if (typedLength <= 3) return 0;
    return typedLength <= 7 ? 1 : 2;
}

}  // namespace vx
