#include "search/merged/merged_source.h"

#include <algorithm>
#include <limits>

#include "search/formats/listing_database.h"
#include "search/merged/member_threads.h"

namespace vx {

namespace {

// What a delivered record holds for a member that had nothing ready: it
// had run out moving forward (or never had a listing), or moving backward.
constexpr std::int32_t kRanOutForward = -1;
constexpr std::int32_t kRanOutBackward = -2;
// In the supplying member's place, for a listing delivered moving backward
// (its position is the record's own number).
constexpr std::int32_t kDeliveredBackward = -3;
// The way back over the walk from first keeps this many listings, and
// walks at most this far to find where it stands.
constexpr std::size_t kWayBackListings = 256;
constexpr std::size_t kWayBackWalkLimit = 100000;

}  // namespace

MergedSource::MergedSource() {
    for (ListingRecord& record : lookAhead_) record.clear();
    current_.clear();
}

MergedSource::~MergedSource() = default;

void MergedSource::add(std::unique_ptr<RecordSource> member) {
    if (!member || memberCount_ == kMaxMembers) return;  // the unique_ptr destroys it
    members_[memberCount_++] = std::move(member);
}

void MergedSource::start(const ListingRecord* query, SearchKind kind) {
    kind_ = kind;
    if (query == nullptr) return;

    if (kind == SearchKind::BrowseStreet || kind == SearchKind::BrowsePhone) {
        std::int32_t member = query->sourceIndex();
        bool named = member >= 0 && member < memberCount_;
        delegate_ = named ? member : -1;
        browseWithoutMember_ = !named;
        if (named) members_[member]->start(query, kind);
        return;
    }

    delegate_ = -1;
    browseWithoutMember_ = false;
    wayBackActive_ = membersAway_ = wayBackOutOfReach_ = false;
    lastMove_ = Move::Start;
    lastKnown_.fill(false);
    ranOut_.fill(RunOut::No);
    // Counting's names-only kind is a database shortcut that would leave
    // the merge without the fields it compares.
    SearchKind memberKind = kind == SearchKind::SearchNamesOnly ? SearchKind::Search : kind;
    // Starting opens each database's index and tables for the search: the
    // databases do that side by side.
    if (membersReadFiles()) {
        runOnEveryMember(memberCount_, [&](int i) { members_[i]->start(query, memberKind); });
        return;
    }
    for (int i = 0; i < memberCount_; ++i) members_[i]->start(query, memberKind);
}

SearchKind MergedSource::query(ListingRecord& out) const {
    if (delegate_ >= 0) return members_[delegate_]->query(out);
    if (memberCount_ > 0) return members_[0]->query(out);
    out.clear();
    return kind_;
}

bool MergedSource::fromDelegate(bool delivered, ListingRecord& out) const {
    // The delegate's listings name it as their supplier, so that a browse
    // started from one of them runs in the same member again.
    out.setSourceIndex(delegate_);
    return delivered;
}

bool MergedSource::nothingToBrowse(ListingRecord& out) {
    out.valid = 0;
    end_ = ScanEnd::EndOfResults;
    return false;
}

bool MergedSource::memberEnded(int member, RunOut side) {
    lookAhead_[member].valid = 0;
    if (members_[member]->endReason() == ScanEnd::Aborted) return true;
    ranOut_[member] = side;
    return false;
}

bool MergedSource::abortCall(ListingRecord& out) {
    out.valid = 0;
    end_ = ScanEnd::Aborted;
    return false;
}

ScanEnd MergedSource::endReason() const {
    if (delegate_ >= 0) return members_[delegate_]->endReason();
    return end_;
}

bool MergedSource::metDamage() const {
    if (delegate_ >= 0) return members_[delegate_]->metDamage();
    for (int i = 0; i < memberCount_; ++i) {
        if (members_[i]->metDamage()) return true;
    }
    return false;
}

std::string MergedSource::problem() const {
    for (int i = 0; i < memberCount_; ++i) {
        std::string problem = members_[i]->problem();
        if (!problem.empty()) return problem;
    }
    return {};
}

bool MergedSource::membersReadFiles() const {
    if (memberCount_ < 2) return false;
    for (int i = 0; i < memberCount_; ++i) {
        if (dynamic_cast<const ListingDatabase*>(members_[i].get()) == nullptr) return false;
    }
    return true;
}

bool MergedSource::first(ListingRecord& out) {
    if (browseWithoutMember_) return nothingToBrowse(out);
    if (delegate_ >= 0) return fromDelegate(members_[delegate_]->first(out), out);

    wayBackActive_ = membersAway_ = false;
    lastMove_ = Move::Forward;
    // Each database positions itself on its first match side by side with
    // the others: the first page waits for the slowest, not for all in turn.
    std::array<bool, kMaxMembers> founds{};
    if (membersReadFiles()) {
        runOnEveryMember(memberCount_, [&](int i) { founds[i] = members_[i]->first(lookAhead_[i]); });
    } else {
        for (int i = 0; i < memberCount_; ++i) founds[i] = members_[i]->first(lookAhead_[i]);
    }
    for (int i = 0; i < memberCount_; ++i) {
        bool found = founds[i];
        if (!found) lookAhead_[i].valid = 0;
        if (!found && members_[i]->endReason() == ScanEnd::Aborted) {
            // The search is left as one that found nothing, until the next
            // first or seek.
            for (ListingRecord& ahead : lookAhead_) ahead.valid = 0;
            ranOut_.fill(RunOut::Forward);
            return abortCall(out);
        }
        ranOut_[i] = found ? RunOut::No : RunOut::Forward;
    }
    return pick(Pick::Smallest, out);
}

bool MergedSource::next(ListingRecord& out) {
    if (browseWithoutMember_) return nothingToBrowse(out);
    if (delegate_ >= 0) return fromDelegate(members_[delegate_]->next(out), out);

    leaveWayBack();
    lastMove_ = Move::Forward;
    // Members holding the current listing, or one before it, move on; so a
    // listing held by several members moves them all and comes out once.
    for (int i = 0; i < memberCount_; ++i) {
        ListingRecord& ahead = lookAhead_[i];
        if (ranOut_[i] == RunOut::Forward) continue;
        if (ranOut_[i] == RunOut::Backward) {
            // Before its beginning: its first listing is what it has ready.
            if (members_[i]->first(ahead)) {
                ranOut_[i] = RunOut::No;
            } else if (memberEnded(i, RunOut::Forward)) {
                return abortCall(out);
            }
            continue;
        }
        // A member whose last call Escape ended is asked again.
        bool held = ahead.valid != 0;
        if (held && compareListings(ahead, current_) > 0) continue;
        if (held) lastListing_[i] = ahead;
        if (members_[i]->next(ahead)) {
            ranOut_[i] = RunOut::No;
        } else if (memberEnded(i, RunOut::Forward)) {
            return abortCall(out);
        } else if (held) {
            lastKnown_[i] = true;
        }
    }
    return pick(Pick::Smallest, out);
}

bool MergedSource::previous(ListingRecord& out) {
    if (browseWithoutMember_) return nothingToBrowse(out);
    if (delegate_ >= 0) return fromDelegate(members_[delegate_]->previous(out), out);

    if (lastMove_ == Move::Seek) wayBackActive_ = findWayBack();
    if (wayBackActive_) return stepBackAlongWalk(out);
    return previousByMerge(out);
}

bool MergedSource::previousByMerge(ListingRecord& out) {
    lastMove_ = Move::Backward;
    for (int i = 0; i < memberCount_; ++i) {
        ListingRecord& ahead = lookAhead_[i];
        if (ranOut_[i] == RunOut::Backward) continue;
        if (ranOut_[i] == RunOut::Forward) {
            if (!returnFromEnd(i)) return abortCall(out);
            continue;
        }
        if (ahead.valid && compareListings(ahead, current_) < 0) continue;
        if (members_[i]->previous(ahead)) {
            ranOut_[i] = RunOut::No;
        } else if (memberEnded(i, RunOut::Backward)) {
            return abortCall(out);
        }
    }
    return pick(Pick::Largest, out);
}

bool MergedSource::returnFromEnd(int i) {
    ListingRecord& ahead = lookAhead_[i];
    if (lastKnown_[i]) {
        ahead = lastListing_[i];
        members_[i]->seek(ahead, true);
        if (ahead.valid) {
            ranOut_[i] = RunOut::No;
            return true;
        }
    }
    // Never walked to its end in this search: stepped back from the end
    // of its database.
    ListingRecord end;
    end.clear();
    members_[i]->seek(end, false);
    if (members_[i]->previous(ahead)) {
        ranOut_[i] = RunOut::No;
        return true;
    }
    return !memberEnded(i, RunOut::Backward);
}

int MergedSource::seek(ListingRecord& record, bool /*decode*/) {
    if (browseWithoutMember_) return -1;
    if (delegate_ >= 0) {
        int result = members_[delegate_]->seek(record, true);
        record.setSourceIndex(delegate_);
        return result;
    }

    wayBackActive_ = membersAway_ = false;
    lastMove_ = Move::Seek;
    placeMembers(record);
    return record.recordNumber();
}

// Every member goes back to what it had ready when the record was
// delivered; one that had nothing ready goes back to the side it had run
// out on. A record that is no listing stands after every member's end.
void MergedSource::placeMembers(const ListingRecord& record) {
    for (int i = 0; i < memberCount_; ++i) {
        ListingRecord& ahead = lookAhead_[i];
        std::int32_t position = record.valid ? record.sourcePosition(i) : kRanOutForward;
        if (position == kDeliveredBackward) position = record.recordNumber();
        if (position < 0) {
            ahead.valid = 0;
            ranOut_[i] = position == kRanOutBackward ? RunOut::Backward : RunOut::Forward;
            continue;
        }
        ahead.setRecordNumber(position);
        ahead.valid = 1;
        members_[i]->seek(ahead, true);
        ranOut_[i] = ahead.valid ? RunOut::No : RunOut::Forward;
    }
    current_ = record;
}

namespace {

// Whether two delivered records stand for the same point of the merge.
bool sameMergePoint(const ListingRecord& a, const ListingRecord& b) {
    if (a.recordNumber() != b.recordNumber() || a.sourceIndex() != b.sourceIndex()) return false;
    for (int j = 0; j < ListingRecord::kMaxSources; ++j) {
        if (a.sourcePosition(j) != b.sourcePosition(j)) return false;
    }
    return true;
}

}  // namespace

bool MergedSource::findWayBack() {
    const ListingRecord target = current_;
    const std::int32_t supplier = target.sourceIndex();
    if (!target.valid || supplier < 0 || supplier >= memberCount_ || wayBackOutOfReach_ ||
        target.sourcePosition(supplier) == kDeliveredBackward) {
        return false;
    }
    wayBack_.resize(kWayBackListings);
    std::size_t walked = 0;
    ListingRecord r;
    r.clear();
    for (bool found = first(r); found && walked < kWayBackWalkLimit; found = next(r)) {
        if (sameMergePoint(r, target)) {
            // Oldest first: the ring of the listings walked is unrolled.
            const std::size_t kept = std::min(walked, kWayBackListings);
            std::rotate(wayBack_.begin(), wayBack_.begin() + static_cast<long>(walked % kWayBackListings),
                        wayBack_.end());
            wayBack_.erase(wayBack_.begin(), wayBack_.end() - static_cast<long>(kept));
            wayBackFromFirst_ = walked <= kWayBackListings;
            current_ = target;
            lastMove_ = Move::Backward;
            return true;
        }
        wayBack_[walked % kWayBackListings] = r;
        ++walked;
    }
    // Not on the walk from first (or too far along it): merged backward
    // from where the members stood. A walk that ran to its limit is not
    // tried again in this search: every page back would wait for it.
    if (walked == kWayBackWalkLimit) wayBackOutOfReach_ = true;
    wayBack_.clear();
    placeMembers(target);
    lastMove_ = Move::Backward;
    return false;
}

bool MergedSource::stepBackAlongWalk(ListingRecord& out) {
    for (;;) {
        if (!wayBack_.empty()) {
            current_ = wayBack_.back();
            wayBack_.pop_back();
            membersAway_ = true;
            out = current_;
            return true;
        }
        if (wayBackFromFirst_) {
            // Before the first listing: every member stands before its
            // beginning, as a merge backward leaves them.
            wayBackActive_ = membersAway_ = false;
            for (int i = 0; i < memberCount_; ++i) {
                lookAhead_[i].valid = 0;
                ranOut_[i] = RunOut::Backward;
            }
            current_.valid = 0;
            out.valid = 0;
            end_ = metDamage() ? ScanEnd::Damaged : ScanEnd::EndOfResults;
            return false;
        }
        // The listings kept are used up: the walk again, up to the oldest.
        if (!findWayBack()) {
            wayBackActive_ = false;
            return previousByMerge(out);
        }
    }
}

void MergedSource::leaveWayBack() {
    if (membersAway_) placeMembers(current_);
    wayBackActive_ = membersAway_ = false;
}

std::int32_t MergedSource::dateStamp() {
    // Without a member there is no database that could be out of date.
    if (memberCount_ == 0) return std::numeric_limits<std::int32_t>::max();
    return members_[0]->dateStamp();
}

bool MergedSource::pick(Pick which, ListingRecord& out) {
    if (memberCount_ == 0) {
        current_.clear();
        out = current_;
        end_ = ScanEnd::EndOfResults;
        return false;
    }

    int chosen = 0;
    for (int i = 1; i < memberCount_; ++i) {
        const ListingRecord& held = lookAhead_[chosen];
        const ListingRecord& offered = lookAhead_[i];
        if (!held.valid) {
            chosen = i;
            continue;
        }
        if (!offered.valid) continue;
        int order = compareListings(held, offered);
        // Ties keep the lower member.
        if (which == Pick::Smallest ? order > 0 : order < 0) chosen = i;
    }

    current_ = lookAhead_[chosen];
    current_.setSourceIndex(chosen);
    for (int j = 0; j < kMaxMembers; ++j) {
        bool holds = j < memberCount_ && lookAhead_[j].valid;
        std::int32_t runOut = j < memberCount_ && ranOut_[j] == RunOut::Backward ? kRanOutBackward : kRanOutForward;
        current_.setSourcePosition(j, holds ? lookAhead_[j].recordNumber() : runOut);
    }
    // A listing met moving backward carries the members' positions of a
    // merge backward; the way back over the walk from first does not look
    // for it there.
    if (current_.valid && which == Pick::Largest) current_.setSourcePosition(chosen, kDeliveredBackward);
    out = current_;
    if (current_.valid == 0) end_ = metDamage() ? ScanEnd::Damaged : ScanEnd::EndOfResults;
    return current_.valid != 0;
}

}  // namespace vx
