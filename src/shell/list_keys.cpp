// The keys of the result list. Each acts only while the page shows lines,
// except PgUp.
#include "base/platform/console.h"
#include "output/layouts/listing_texts.h"
#include "shell/key_table.h"
#include "shell/search_screen.h"

namespace vx {

namespace {

std::uint32_t lineUp(SearchScreen& s) {
    if (!s.listed().hasLines()) return RedrawNothing;
    ResultRing& ring = s.ring();
    if (ring.highlightLine() == 0) {
        s.pending().scrollUpSteps = 1;
    } else {
        s.view().drawListLine(ring.highlightLine(), false);
        ring.setHighlightLine(ring.highlightLine() - 1);
    }
    return RedrawNothing;
}

// A highlight moved beyond the page's last line is brought back when it is
// next drawn.
std::uint32_t moveDown(SearchScreen& s) {
    ResultRing& ring = s.ring();
    if (ring.highlightLine() + 1 >= ring.listLines()) {
        s.pending().scrollDownSteps = 1;
    } else {
        s.view().drawListLine(ring.highlightLine(), false);
        ring.setHighlightLine(ring.highlightLine() + 1);
    }
    return RedrawNothing;
}

std::uint32_t lineDown(SearchScreen& s) { return s.listed().hasLines() ? moveDown(s) : RedrawNothing; }

std::uint32_t pageUp(SearchScreen& s) {
    s.pending().pageUp = true;
    return RedrawNothing;
}

std::uint32_t pageDown(SearchScreen& s) {
    if (s.listed().hasLines() && s.ring().shownLines() == s.ring().listLines()) s.pending().pageDown = true;
    return RedrawNothing;
}

// Tags or untags, then moves down, which redraws the line with its new mark.
std::uint32_t toggleTag(SearchScreen& s) {
    if (!s.listed().hasLines()) return RedrawNothing;
    s.tags().toggle(s.highlighted());
    return moveDown(s);
}

std::uint32_t dial(SearchScreen& s) {
    if (!s.listed().hasLines()) return RedrawNothing;
    s.view().unhighlight();
    s.services().dialListing(s.screen(), s.session().settings->dialSettings(), s.highlighted());
    return RedrawFrames;
}

// The page then moves back by up to five listings, the highlight staying
// on the listing the browse started from.
std::uint32_t browse(SearchScreen& s, SearchKind kind) {
    if (!s.listed().hasLines()) return RedrawNothing;
    s.pending().browse = true;
    s.pending().browseKind = kind;
    s.ring().setHighlightLine(0);
    s.pending().scrollUpSteps = 5;
    s.pending().highlightFollows = true;
    return RedrawNothing;
}

std::uint32_t browseStreet(SearchScreen& s) { return browse(s, SearchKind::BrowseStreet); }
std::uint32_t browseName(SearchScreen& s) { return browse(s, SearchKind::BrowseFromName); }
std::uint32_t browsePhone(SearchScreen& s) { return browse(s, SearchKind::BrowsePhone); }

std::uint32_t clearTags(SearchScreen& s) {
    if (!s.listed().hasLines()) return RedrawNothing;
    s.tags().clear();
    s.ring().reshowHeld();
    return RedrawListPage;
}

// Home: pages back through the source until the result's first listing
// heads the page. Escape stops it where it has got to.
std::uint32_t firstListing(SearchScreen& s) {
    if (!s.listed().hasLines()) return RedrawNothing;
    s.view().drawSearchingBanner();
    ResultRing& ring = s.ring();
    RecordSource& source = *s.listed().source();
    while (!ring.pageUp(source) && !escapePressed()) {
    }
    ring.setHighlightLine(0);
    return RedrawListPage;
}

// End: pages on through the source until the page holds the result's last
// listing, and highlights it. Escape stops it where it has got to.
std::uint32_t lastListing(SearchScreen& s) {
    if (!s.listed().hasLines()) return RedrawNothing;
    s.view().drawSearchingBanner();
    ResultRing& ring = s.ring();
    RecordSource& source = *s.listed().source();
    while (ring.shownLines() == ring.listLines()) {
        if (!ring.pageDown(source)) {
            ring.pageUp(source);  // past the end: the last full page
            break;
        }
        if (source.endReason() == ScanEnd::Aborted || escapePressed()) break;
    }
    // A short last page is moved back so that the page is full and ends
    // with the last listing.
    if (ring.shownLines() < ring.listLines()) ring.scrollUp(source, ring.listLines() - ring.shownLines(), false);
    ring.setHighlightLine(ring.shownLines() > 0 ? ring.shownLines() - 1 : 0);
    return RedrawListPage;
}

// The highlighted listing to the terminal's clipboard: its telephone
// number, or the whole listing as one line.
std::uint32_t copyNumber(SearchScreen& s) {
    if (!s.listed().hasLines()) return RedrawNothing;
    platform::console().copyToClipboard(phoneText(s.highlighted()));
    return RedrawNothing;
}

std::uint32_t copyListing(SearchScreen& s) {
    if (!s.listed().hasLines()) return RedrawNothing;
    const ListingRecord& listing = s.highlighted();
    std::string line(fieldText(listing.name));
    std::string street = streetText(listing);
    if (listing.houseNumber() != 0) street = std::to_string(listing.houseNumber()) + " " + street;
    if (!street.empty()) line += ", " + street;
    line += ", " + placeText(listing, " ", " ") + ", " + phoneText(listing);
    platform::console().copyToClipboard(line);
    return RedrawNothing;
}

}  // namespace

// A click on a line of the page highlights it; a click anywhere else does
// nothing.
std::uint32_t clickListLine(SearchScreen& s) {
    if (!s.listed().hasLines()) return RedrawNothing;
    const platform::Console::MouseCell cell = platform::console().lastClick();
    const int line = cell.y - (static_cast<int>(s.listWindow().top()) + 1);
    ResultRing& ring = s.ring();
    if (line < 0 || static_cast<std::uint32_t>(line) >= ring.shownLines()) return RedrawNothing;
    if (static_cast<std::uint32_t>(line) == ring.highlightLine()) return RedrawNothing;
    s.view().drawListLine(ring.highlightLine(), false);
    ring.setHighlightLine(static_cast<std::uint32_t>(line));
    return RedrawNothing;
}

namespace {

// Tab, Shift-Tab or Esc: the focus goes back to the form.
std::uint32_t backToForm(SearchScreen& s) {
    s.view().dropHighlight();
    s.focus().toForm();
    s.view().redrawFrames();
    return RedrawNothing;
}

constexpr KeyCommand kListKeys[] = {
    {key::kUp, lineUp, "previous line (scrolls at the top)"},
    {key::kDown, lineDown, "next line (scrolls at the bottom)"},
    {key::kPageUp, pageUp, "previous page"},
    {key::kPageDown, pageDown, "next page"},
    {key::kSpace, toggleTag, "tag or untag the listing"},
    {key::kF2, dial, "dial the listing's number"},
    {key::kF5, browseStreet, "browse the listing's street"},
    {key::kCtrlF5, browseName, "browse the names from the listing"},
    {key::kAltF5, browsePhone, "browse the telephone numbers around the listing"},
    {key::kAltF4, clearTags, "untag every listing"},
    {key::kCtrlHome, clearTags, "untag every listing"},
    {key::kHome, firstListing, "first listing of the result"},
    {key::kEnd, lastListing, "last listing of the result (Esc stops the way there)"},
    {'q', askToLeave, "leave the program (as F10)"},
    {'c', copyNumber, "copy the listing's telephone number to the terminal's clipboard"},
    {'a', copyListing, "copy the whole listing, as one line, to the terminal's clipboard"},
    {key::kTab, backToForm, "back to the form"},
    {key::kShiftTab, backToForm, "back to the form"},
    {key::kEscape, backToForm, "back to the form"},
};

}  // namespace

KeyTable listKeys() { return kListKeys; }

}  // namespace vx
