#include "search/merged/merged_source.h"

#include <limits>

namespace vx {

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
    lastKnown_.fill(false);
    ranOut_.fill(RunOut::No);
    // Counting's names-only kind is a database shortcut that would leave
    // the merge without the fields it compares.
    SearchKind memberKind = kind == SearchKind::SearchNamesOnly ? SearchKind::Search : kind;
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

bool MergedSource::first(ListingRecord& out) {
    if (browseWithoutMember_) return nothingToBrowse(out);
    if (delegate_ >= 0) return fromDelegate(members_[delegate_]->first(out), out);

    for (int i = 0; i < memberCount_; ++i) {
        bool found = members_[i]->first(lookAhead_[i]);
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

    // Members holding the current listing, or one before it, move on; so a
    // listing held by several members moves them all and comes out once.
    for (int i = 0; i < memberCount_; ++i) {
        ListingRecord& ahead = lookAhead_[i];
        if (ranOut_[i] == RunOut::Forward || compareListings(ahead, current_) > 0) continue;
        bool held = ahead.valid != 0;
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

    for (int i = 0; i < memberCount_; ++i) {
        ListingRecord& ahead = lookAhead_[i];
        if (ranOut_[i] == RunOut::Backward || compareListings(ahead, current_) < 0) continue;
        if (members_[i]->previous(ahead)) {
            ranOut_[i] = RunOut::No;
        } else if (memberEnded(i, RunOut::Backward)) {
            return abortCall(out);
        }
    }
    return pick(Pick::Largest, out);
}

int MergedSource::seek(ListingRecord& record, bool /*decode*/) {
    if (browseWithoutMember_) return -1;
    if (delegate_ >= 0) {
        int result = members_[delegate_]->seek(record, true);
        record.setSourceIndex(delegate_);
        return result;
    }

    // Every member goes back to what it had ready when the record was
    // delivered.
    ranOut_.fill(RunOut::No);
    for (int i = 0; i < memberCount_; ++i) {
        ListingRecord& ahead = lookAhead_[i];
        std::int32_t position = record.sourcePosition(i);
        ahead.setRecordNumber(position);
        ahead.valid = position == -1 ? 0 : 1;
        members_[i]->seek(ahead, true);
        if (position == -1) placeRunOutMember(i, record);
    }
    current_ = record;
    return record.recordNumber();
}

// A member that had nothing ready when the record was delivered had run
// out on one side of it: all its listings lie before the record (it ran out
// moving forward) or after it (moving backward). Left after its end, as the
// seek leaves it, the first kind would be skipped by a later previous and
// the second by a later next, and their listings would be lost. A member
// that ran out forward waits on its last listing (next steps it past its
// end again); any other waits on its first listing (previous steps it
// before its beginning). Its last listing has to be remembered: a scan that
// stops at the end of a name range cannot find it again by stepping back
// from the end of the database.
void MergedSource::placeRunOutMember(int i, const ListingRecord& record) {
    ListingRecord& ahead = lookAhead_[i];
    if (lastKnown_[i] && compareListings(lastListing_[i], record) <= 0) {
        ahead = lastListing_[i];
        members_[i]->seek(ahead, true);
        if (ahead.valid) return;
    }
    if (!members_[i]->first(ahead)) ahead.valid = 0;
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
        current_.setSourcePosition(j, holds ? lookAhead_[j].recordNumber() : -1);
    }
    out = current_;
    if (current_.valid == 0) end_ = metDamage() ? ScanEnd::Damaged : ScanEnd::EndOfResults;
    return current_.valid != 0;
}

}  // namespace vx
