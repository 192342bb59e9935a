// The listings of the result list: a ring of 256 records pulled from the
// list's record source a page at a time, and the positions of the page and
// its highlight within it. Moving back over listings still held costs no
// source call; only listings outside the ring are fetched, each run of them
// after one seek that puts the source next to them. When the ring is full,
// moving forward drops the oldest listings and moving backward the newest,
// so it always holds one unbroken run of consecutive results.
//
// The ring draws nothing: the search screen draws the page from it after
// every change.
#pragma once

#include <cstdint>

#include "base/memory.h"
#include "search/listing_record.h"
#include "search/record_source.h"

namespace vx {

class ResultRing : public Budgeted {
public:
    static constexpr std::uint32_t kSlots = 256;

    // listLines: how many lines the list shows (12 on 25 rows, 37 on 50).
    explicit ResultRing(std::uint32_t listLines);
    ~ResultRing();
    ResultRing(const ResultRing&) = delete;
    ResultRing& operator=(const ResultRing&) = delete;

    // A new list height. The page keeps its top; it is cut to the new
    // height so that nothing is ever drawn below the list.
    void setListLines(std::uint32_t listLines);

    // The first page of a search the source has just been started on.
    void fillFromStart(RecordSource& source);
    // The next page. False when it was past the end (nothing shown): the
    // caller then pages up again in the same pass.
    bool pageDown(RecordSource& source);
    // True when it reached the first listing of the result (the page then
    // starts with it).
    bool pageUp(RecordSource& source);
    // Moves the page back by one listing, steps times, as far as there are
    // listings before it; with highlightFollows the highlight moves down a
    // line each step, so it stays on the same listing.
    void scrollUp(RecordSource& source, std::uint32_t steps, bool highlightFollows);
    // Moves the page on by one listing, steps times, as far as there are any.
    void scrollDown(RecordSource& source, std::uint32_t steps);
    // After the list grew taller: the held listings from the page's top,
    // and after them as many more from the source as the page has room for.
    void fillPage(RecordSource& source);
    // After the lines' looks changed (tags cleared): the page is shown again
    // from what is held, as many lines as fit.
    void reshowHeld();

    std::uint32_t listLines() const { return listLines_; }
    std::uint32_t shownLines() const { return shownLines_; }
    bool noMatches() const { return noMatches_; }
    std::uint32_t heldCount() const { return heldCount_; }
    std::uint32_t ringHead() const { return ringHead_; }
    std::uint32_t topSlot() const { return topSlot_; }

    // The listing on a line of the page (0 = first); line < shownLines.
    const ListingRecord& line(std::uint32_t line) const { return slot(topSlot_ + line); }
    const ListingRecord& slot(std::uint32_t slot) const { return ring_[slot % kSlots]; }

    // Where the page is in the result, counted from 1 at the earliest
    // listing the list has reached (the result's first for a search; a
    // browse can move back before the listing it started from). These
    // follow the listings, not the slots, so they stay right after the
    // ring has wrapped. 0 for both on an empty page.
    std::uint64_t pageFirst() const;
    std::uint64_t pageLast() const;

    std::uint32_t highlightLine() const { return highlightLine_; }
    void setHighlightLine(std::uint32_t line) { highlightLine_ = line; }
    // Brings a highlight beyond the page's last line back onto it.
    void clampHighlight();
    // The slot of the highlighted listing: the one commands act on. In form
    // focus it is the one last highlighted.
    std::uint32_t highlightSlot() const { return highlightSlot_; }
    const ListingRecord& highlighted() const { return ring_[highlightSlot_]; }
    // Takes the highlight's slot from the page, as every pass in list focus
    // does before drawing it.
    void takeHighlightSlot() { highlightSlot_ = (topSlot_ + highlightLine_) % kSlots; }

private:
    ListingRecord& at(std::uint32_t slot) { return ring_[slot % kSlots]; }
    // The listings held from the page's top on, at most limit.
    std::uint32_t heldFromTop(std::uint32_t limit) const;
    std::uint32_t heldBeforeTop() const { return (topSlot_ - ringHead_) % kSlots; }
    // Puts the source next to a held listing; a copy goes in, so the
    // source cannot change what the ring holds.
    static void seekOn(RecordSource& source, const ListingRecord& held);
    void dropOldest();
    // A listing fetched before the oldest held one became the oldest.
    void heldOneEarlier();

    ListingRecord* ring_;
    std::uint32_t ringHead_ = 0;
    std::uint32_t heldCount_ = 0;
    std::uint32_t topSlot_ = 0;
    std::uint32_t shownLines_ = 0;
    std::uint32_t highlightLine_ = 0;
    std::uint32_t highlightSlot_ = 0;
    std::uint32_t listLines_;
    bool noMatches_ = false;
    // The ordinal of the oldest held listing in the result (0 = the first
    // one the search delivered; below 0 before a browse's first), and the
    // lowest it has been since the fill.
    std::int64_t headOrdinal_ = 0;
    std::int64_t lowestOrdinal_ = 0;
};

}  // namespace vx
