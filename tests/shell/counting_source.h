// A record source over numbered synthetic listings that counts every call,
// so tests can see which list actions ask the source and which work from
// what the result list holds. Its listings are "NAME0000", "NAME0001", ...
// in listing order; every search delivers all of them.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "search/record_source.h"

namespace vx::test {

struct SourceCalls {
    int start = 0, first = 0, next = 0, previous = 0, seek = 0;
    int total() const { return start + first + next + previous + seek; }
};

inline ListingRecord numberedListing(int i) {
    ListingRecord listing;
    listing.clear();
    char text[32];
    std::snprintf(text, sizeof text, "NAME%04d", i);
    setField(listing.name, text);
    std::snprintf(text, sizeof text, "%04d MAIN", i);
    setField(listing.street, text);
    setField(listing.city, "ERIE");
    setField(listing.state, "PA");
    setField(listing.zip, "16501");
    std::snprintf(text, sizeof text, "814555%04d", i);
    setField(listing.phone, text);
    listing.listingCode[0] = 'B';
    setField(listing.sicCodes, "5812,58,1581");
    listing.setHouseNumber(static_cast<std::uint32_t>(i + 1));
    listing.setRecordNumber(i);
    listing.valid = 1;
    return listing;
}

class CountingSource : public RecordSource {
public:
    explicit CountingSource(int count, std::uint8_t type = 2, std::int32_t stamp = 0)
        : count_(count), type_(type), stamp_(stamp) {}

    SourceCalls calls;
    ListingRecord lastStart{};
    SearchKind lastKind = SearchKind::Search;
    int* destroyed = nullptr;
    // Where first puts the source, as a browse starting inside the
    // listings does.
    int firstPosition = 0;
    // Every search says it met damaged data (and delivers all the same).
    bool damaged = false;

    ~CountingSource() override {
        if (destroyed) ++*destroyed;
    }

    SourceType type() const override { return static_cast<SourceType>(type_); }
    void start(const ListingRecord* query, SearchKind kind) override {
        ++calls.start;
        if (query) lastStart = *query;
        lastKind = kind;
        position_ = -1;
    }
    SearchKind query(ListingRecord& out) const override {
        out = lastStart;
        return lastKind;
    }
    bool first(ListingRecord& out) override {
        ++calls.first;
        position_ = firstPosition;
        return deliver(out);
    }
    bool next(ListingRecord& out) override {
        ++calls.next;
        if (position_ < count_) ++position_;
        return deliver(out);
    }
    bool previous(ListingRecord& out) override {
        ++calls.previous;
        if (position_ >= 0) --position_;
        return deliver(out);
    }
    int seek(ListingRecord& record, bool) override {
        ++calls.seek;
        position_ = record.valid ? record.recordNumber() : count_;
        return position_;
    }
    std::int32_t dateStamp() override { return stamp_; }
    bool metDamage() const override { return damaged; }

    int count() const { return count_; }

private:
    bool deliver(ListingRecord& out) {
        out.valid = 0;
        if (position_ < 0 || position_ >= count_) return false;
        out = numberedListing(position_);
        return true;
    }

    int count_;
    std::uint8_t type_;
    std::int32_t stamp_;
    int position_ = -1;
};

// A source that delivers until its scan is stopped (escapePressed), as a
// count over a database far too big to finish would, a little slowly so
// that a test sees it running.
class EndlessSource : public CountingSource {
public:
    EndlessSource() : CountingSource(1) {}
    bool first(ListingRecord& out) override { return next(out); }
    bool next(ListingRecord& out) override {
        if (escapePressed()) {
            stopped = true;
            return false;
        }
        out = numberedListing(0);
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        return true;
    }
    ScanEnd endReason() const override { return stopped ? ScanEnd::Aborted : ScanEnd::EndOfResults; }
    bool stopped = false;
};

// A count as the screen's count thread makes one, by walking a search:
// the total, or none when stop was raised or the walk met damage (soFar
// then holds what it counted).
inline std::optional<std::uint64_t> walkCount(RecordSource& source, const ListingRecord& query,
                                              const std::atomic<bool>& stop, std::atomic<std::uint64_t>& soFar) {
    source.start(&query, SearchKind::Search);
    ListingRecord listing;
    listing.clear();
    std::uint64_t counted = 0;
    for (bool found = source.first(listing); found && !stop.load(); found = source.next(listing))
        soFar.store(++counted);
    if (stop.load() || source.metDamage()) return std::nullopt;
    return counted;
}

}  // namespace vx::test
