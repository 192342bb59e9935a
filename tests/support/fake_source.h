// A record source over a fixed list of listings, for testing what is built
// on sources. It delivers every listing in list order whatever the query,
// and writes the fields a database writes (not the merge's own fields).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "search/record_source.h"

namespace vx::test {

struct FakeSourceLog {
    std::vector<SearchKind> startedKinds;
    int destroyed = 0;
};

class FakeSource : public RecordSource {
public:
    FakeSource(std::vector<ListingRecord> listings, FakeSourceLog* log = nullptr, std::int32_t stamp = 0)
        : listings_(std::move(listings)), log_(log), stamp_(stamp) {
        query_.clear();
        for (std::size_t i = 0; i < listings_.size(); ++i) {
            listings_[i].setRecordNumber(static_cast<std::int32_t>(i));
            listings_[i].valid = 1;
        }
    }
    ~FakeSource() override {
        if (log_) ++log_->destroyed;
    }

    SourceType type() const override { return SourceType::Format2; }
    void start(const ListingRecord* query, SearchKind kind) override {
        kind_ = kind;
        if (query) query_ = *query;
        if (log_) log_->startedKinds.push_back(kind);
    }
    SearchKind query(ListingRecord& out) const override {
        out = query_;
        return kind_;
    }
    bool first(ListingRecord& out) override {
        position_ = 0;
        return deliver(out);
    }
    bool next(ListingRecord& out) override {
        if (position_ + 1 == abortAt_) {
            abortAt_ = -1;
            out.valid = 0;
            end_ = ScanEnd::Aborted;
            return false;
        }
        if (position_ < size()) ++position_;
        return deliver(out);
    }
    bool previous(ListingRecord& out) override {
        if (position_ >= 0) --position_;
        return deliver(out);
    }
    int seek(ListingRecord& record, bool decode) override {
        position_ = record.valid ? record.recordNumber() : size();
        if (record.valid && decode) deliver(record);
        return position_;
    }
    std::int32_t dateStamp() override { return stamp_; }
    ScanEnd endReason() const override { return end_; }
    bool metDamage() const override { return damaged_; }

    // The next call of next that would step onto the listing is ended by
    // Escape instead (once); the call after it delivers that listing.
    void abortAt(int position) { abortAt_ = position; }
    // Every search has met damage (and delivered all the same).
    void meetDamage() { damaged_ = true; }

private:
    int size() const { return static_cast<int>(listings_.size()); }

    bool deliver(ListingRecord& out) {
        out.valid = 0;
        end_ = damaged_ ? ScanEnd::Damaged : ScanEnd::EndOfResults;
        if (position_ < 0 || position_ >= size()) return false;
        // name through recordNumber, then valid: what a database decodes.
        std::memcpy(&out, &listings_[position_], offsetof(ListingRecord, sourceIndexBytes));
        out.valid = 1;
        return true;
    }

    std::vector<ListingRecord> listings_;
    FakeSourceLog* log_;
    std::int32_t stamp_;
    ListingRecord query_;
    SearchKind kind_ = SearchKind::Search;
    int position_ = -1;
    int abortAt_ = -1;
    ScanEnd end_ = ScanEnd::EndOfResults;
    bool damaged_ = false;
};

// A listing known by its name (and area code, to tell equal names apart).
inline ListingRecord namedListing(const char* name, const char* phone = "2125550000") {
    ListingRecord r;
    r.clear();
    setField(r.name, name);
    setField(r.phone, phone);
    return r;
}

}  // namespace vx::test
