// The list actions the keys of one pass of the command loop ask for. The
// loop carries them out after the key, in a fixed order: browse search,
// form search, page down, page up, scroll up, scroll down.
#pragma once

#include <cstdint>

#include "search/record_source.h"

namespace vx {

struct PendingActions {
    bool search = false;  // a form search on the list's source
    bool browse = false;  // a browse from the highlighted listing
    SearchKind browseKind = SearchKind::BrowseStreet;
    bool pageDown = false;
    bool pageUp = false;              // also after a page down past the end
    std::uint32_t scrollUpSteps = 0;  // move the page back by a listing, this often
    bool highlightFollows = false;    // ... with the highlight staying on its listing
    std::uint32_t scrollDownSteps = 0;

    bool any() const { return search || browse || pageDown || pageUp || scrollUpSteps > 0 || scrollDownSteps > 0; }
    void clear() { *this = PendingActions(); }
};

}  // namespace vx
