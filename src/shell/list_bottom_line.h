// Draws the result list box's bottom line: what the list is at the left,
// where the page is at the right, and in the middle, while the listed
// search has met damaged data, the notice that listings may be missing.
// It remembers the position it drew, so that a count moving on redraws
// the line only when the text shown would change.
#pragma once

#include <string>

#include "shell/list_footer.h"
#include "ui/surface.h"

namespace vx {

class ListBottomLine {
public:
    void draw(WindowSurface& list, ListKind kind, const PagePosition& position, bool damaged);
    // Nothing is listed: the frame's line stays as the frame drew it.
    void forget() { drawnPosition_.clear(); }
    // Whether the position would be shown other than as it is now.
    bool isStale(const WindowSurface& list, const PagePosition& position) const;

private:
    std::string drawnPosition_;  // the position text on the line now
};

}  // namespace vx
