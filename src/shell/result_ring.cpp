#include "shell/result_ring.h"

#include <algorithm>
#include <cstring>

namespace vx {

ResultRing::ResultRing(std::uint32_t listLines)
    : ring_(static_cast<ListingRecord*>(allocate(kSlots * sizeof(ListingRecord)))),
      listLines_(std::min(listLines, kSlots)) {
    std::memset(static_cast<void*>(ring_), 0, kSlots * sizeof(ListingRecord));
}

ResultRing::~ResultRing() { release(ring_); }

void ResultRing::setListLines(std::uint32_t listLines) {
    listLines_ = std::min(listLines, kSlots);
    // Whether the last search found anything does not depend on the height.
    shownLines_ = std::min(shownLines_, listLines_);
}

std::uint32_t ResultRing::heldFromTop(std::uint32_t limit) const {
    const std::uint32_t before = heldBeforeTop();
    const std::uint32_t after = heldCount_ > before ? heldCount_ - before : 0;
    return std::min(limit, after);
}

void ResultRing::seekOn(RecordSource& source, const ListingRecord& held) {
    ListingRecord position = held;
    source.seek(position, false);
}

void ResultRing::dropOldest() {
    ringHead_ = (ringHead_ + 1) % kSlots;
    --heldCount_;
    ++headOrdinal_;
}

void ResultRing::heldOneEarlier() {
    ++heldCount_;
    --headOrdinal_;
    if (headOrdinal_ < lowestOrdinal_) lowestOrdinal_ = headOrdinal_;
}

std::uint64_t ResultRing::pageFirst() const {
    if (shownLines_ == 0) return 0;
    return static_cast<std::uint64_t>(headOrdinal_ + heldBeforeTop() - lowestOrdinal_) + 1;
}

std::uint64_t ResultRing::pageLast() const { return shownLines_ == 0 ? 0 : pageFirst() + shownLines_ - 1; }

void ResultRing::fillFromStart(RecordSource& source) {
    ringHead_ = heldCount_ = topSlot_ = 0;
    headOrdinal_ = lowestOrdinal_ = 0;
    std::uint32_t filled = 0;
    while (filled < listLines_) {
        const bool delivered = filled == 0 ? source.first(at(filled)) : source.next(at(filled));
        if (!delivered) break;
        ++heldCount_;
        ++filled;
    }
    shownLines_ = filled;
    noMatches_ = filled == 0;
}

bool ResultRing::pageDown(RecordSource& source) {
    topSlot_ = (topSlot_ + shownLines_) % kSlots;
    std::uint32_t shown = 0;
    std::uint32_t slot = topSlot_;
    // topSlot = ringHead only when the full ring has wrapped onto its oldest
    // slot: everything held then lies behind the page.
    if (topSlot_ != ringHead_) {
        shown = heldFromTop(listLines_);
        slot = (slot + shown) % kSlots;
    }
    if (shown < listLines_) {
        seekOn(source, at(slot + kSlots - 1));
        while (shown < listLines_) {
            if (slot == ringHead_ && heldCount_ > 0) dropOldest();
            if (!source.next(at(slot))) break;
            ++heldCount_;
            ++shown;
            slot = (slot + 1) % kSlots;
        }
    }
    shownLines_ = shown;
    noMatches_ = shown == 0;
    return shown > 0;
}

bool ResultRing::pageUp(RecordSource& source) {
    // Nothing held means nothing to put the source next to.
    if (heldCount_ == 0) {
        shownLines_ = 0;
        noMatches_ = true;
        return true;
    }
    std::uint32_t before = heldBeforeTop();
    if (before < listLines_) seekOn(source, at(ringHead_));
    bool reachedBeginning = false;
    for (std::uint32_t line = listLines_; line >= 1; --line) {
        if (before == 0) {
            if (heldCount_ == kSlots) --heldCount_;  // the newest goes
            const std::uint32_t slot = (topSlot_ + kSlots - 1) % kSlots;
            if (!source.previous(at(slot))) {
                reachedBeginning = true;
                break;
            }
            ringHead_ = slot;
            heldOneEarlier();
            ++before;
        }
        topSlot_ = (topSlot_ + kSlots - 1) % kSlots;
        --before;
    }
    shownLines_ = reachedBeginning ? heldFromTop(listLines_) : listLines_;
    noMatches_ = shownLines_ == 0;
    return reachedBeginning;
}

void ResultRing::scrollUp(RecordSource& source, std::uint32_t steps, bool highlightFollows) {
    while (steps > 0 && heldCount_ > 0) {
        if (heldBeforeTop() == 0) {
            seekOn(source, at(ringHead_));
            if (heldCount_ == kSlots) --heldCount_;
            const std::uint32_t slot = (topSlot_ + kSlots - 1) % kSlots;
            if (!source.previous(at(slot))) return;
            topSlot_ = ringHead_ = slot;
            heldOneEarlier();
        } else {
            topSlot_ = (topSlot_ + kSlots - 1) % kSlots;
        }
        shownLines_ = heldFromTop(listLines_);
        noMatches_ = shownLines_ == 0;
        --steps;
        if (highlightFollows) ++highlightLine_;
    }
}

void ResultRing::scrollDown(RecordSource& source, std::uint32_t steps) {
    while (steps > 0 && heldCount_ > 0) {
        const std::uint32_t slot = (topSlot_ + shownLines_) % kSlots;
        if (slot == ringHead_) dropOldest();  // the ring is full
        if ((slot + kSlots - ringHead_) % kSlots == heldCount_) {
            seekOn(source, at(slot + kSlots - 1));
            if (!source.next(at(slot))) return;
            ++heldCount_;
        }
        topSlot_ = (topSlot_ + 1) % kSlots;
        shownLines_ = heldFromTop(listLines_);
        noMatches_ = shownLines_ == 0;
        --steps;
    }
}

void ResultRing::fillPage(RecordSource& source) {
    reshowHeld();
    if (shownLines_ == 0 || shownLines_ >= listLines_) return;
    std::uint32_t slot = (topSlot_ + shownLines_) % kSlots;
    if ((slot + kSlots - ringHead_) % kSlots != heldCount_ % kSlots) return;  // not at the held run's end
    seekOn(source, at(slot + kSlots - 1));
    while (shownLines_ < listLines_) {
        if (slot == ringHead_ && heldCount_ > 0) {
            if (ringHead_ == topSlot_) break;  // every slot is on the page
            dropOldest();
        }
        if (!source.next(at(slot))) break;
        ++heldCount_;
        ++shownLines_;
        slot = (slot + 1) % kSlots;
    }
}

void ResultRing::reshowHeld() {
    shownLines_ = heldFromTop(listLines_);
    noMatches_ = shownLines_ == 0;
}

void ResultRing::clampHighlight() {
    if (shownLines_ > 0 && highlightLine_ >= shownLines_) highlightLine_ = shownLines_ - 1;
}

}  // namespace vx
