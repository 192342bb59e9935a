// Several databases searched as one: the same query runs on every member
// and their results are merged in listing order, a listing that several
// members hold being delivered once. Street and phone browses run in the
// one member that supplied the listing they start from.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "base/memory.h"
#include "search/record_source.h"

namespace vx {

class MergedSource : public RecordSource {
public:
    static constexpr int kMaxMembers = ListingRecord::kMaxSources;

    MergedSource();
    ~MergedSource() override;

    // Takes the member over; with five members held already the offered
    // one is destroyed and nothing changes.
    void add(std::unique_ptr<RecordSource> member);
    int memberCount() const { return memberCount_; }
    const RecordSource& member(int i) const { return *members_[i]; }

    SourceType type() const override { return SourceType::Merged; }
    void start(const ListingRecord* query, SearchKind kind) override;
    SearchKind query(ListingRecord& out) const override;
    bool first(ListingRecord& out) override;
    bool next(ListingRecord& out) override;
    bool previous(ListingRecord& out) override;
    int seek(ListingRecord& record, bool decode) override;
    std::int32_t dateStamp() override;
    // Escape in any member ends the merged call; otherwise damage met by
    // any member makes the end Damaged.
    ScanEnd endReason() const override;
    bool metDamage() const override;
    // The first member's problem.
    std::string problem() const override;

private:
    enum class Pick { Smallest, Largest };
    // The side on which a member answered that it has nothing more.
    enum class RunOut : std::uint8_t { No, Forward, Backward };
    // The last call that moved the merge.
    enum class Move : std::uint8_t { Start, Forward, Backward, Seek };

    // Chooses among the members' look-ahead records, makes the choice the
    // current record and copies it out; false when no member had one.
    bool pick(Pick which, ListingRecord& out);
    // Whether the members are databases, which may search side by side on
    // threads of their own (two at least).
    bool membersReadFiles() const;
    bool fromDelegate(bool delivered, ListingRecord& out) const;
    // A browse from a listing that names no member delivers nothing.
    bool nothingToBrowse(ListingRecord& out);
    // After a member's call delivered nothing: true when Escape ended it
    // (the merged call ends too); otherwise the member has run out on that
    // side.
    bool memberEnded(int member, RunOut side);
    // The merged call ends with nothing delivered: the members already
    // moved keep their look-ahead records, the others are asked next time.
    bool abortCall(ListingRecord& out);
    // Puts every member back where it stood when the record was delivered.
    void placeMembers(const ListingRecord& record);
    // A member that ran out forward comes back on its last listing; false
    // when Escape ended that.
    bool returnFromEnd(int member);
    bool previousByMerge(ListingRecord& out);

    // Stepping back over the walk from first. Members that deliver in
    // another order than the merge's (an index's) cannot be merged
    // backward listing by listing into the same sequence, so a way back
    // from a listing delivered forward walks again from first up to it and
    // keeps the listings before it. True when the current record lies on
    // that walk, within its limit.
    bool findWayBack();
    bool stepBackAlongWalk(ListingRecord& out);
    // Leaves the way back; the members stand again on the current record.
    void leaveWayBack();

    std::array<std::unique_ptr<RecordSource>, kMaxMembers> members_;
    int memberCount_ = 0;
    // What each member has ready: its position and decoded listing.
    std::array<ListingRecord, kMaxMembers> lookAhead_{};
    // Each member's last listing of the current search, known once next has
    // run past it; a member that ran out forward comes back on it moving
    // backward (a scan that stops at the end of a name range cannot find it
    // by stepping back from the end of the database).
    std::array<ListingRecord, kMaxMembers> lastListing_{};
    std::array<bool, kMaxMembers> lastKnown_{};
    // A member that ran out on one side is not asked again on that side
    // until a seek or a new start: what it might deliver past its own end
    // (a scan that stopped there) is no result of this search. Delivered
    // records carry this side for every member that had nothing ready, so
    // that a seek on them restores it.
    std::array<RunOut, kMaxMembers> ranOut_{};
    ListingRecord current_{};
    ScanEnd end_ = ScanEnd::EndOfResults;
    SearchKind kind_ = SearchKind::Search;
    Move lastMove_ = Move::Start;
    // The listings before the current one on the walk from first, oldest
    // first, while previous serves them (wayBackActive_); the members then
    // stand elsewhere until the next move (membersAway_).
    BudgetVector<ListingRecord> wayBack_;
    bool wayBackActive_ = false;
    bool wayBackFromFirst_ = false;
    bool membersAway_ = false;
    // The walk from first ran to its limit once in this search.
    bool wayBackOutOfReach_ = false;
    // The member serving a street or phone browse alone, or -1.
    int delegate_ = -1;
    // A browse started from a listing that names no member delivers nothing.
    bool browseWithoutMember_ = false;
};

}  // namespace vx
