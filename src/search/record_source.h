// The interface of everything that delivers listings: the three database
// formats, the merged search and the tagged entry set.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "base/memory.h"
#include "search/listing_record.h"

namespace vx {

enum class SearchKind : std::uint8_t {
    Search = 0,
    SearchNamesOnly = 1,
    BrowseFromName = 2,
    BrowseStreet = 3,
    BrowsePhone = 4,
};

// What a source is; the shell adapts its search form to it. The numbers
// are fixed: the third database format is 5, after the merged search and
// the tagged set.
enum class SourceType : std::uint8_t {
    Format1 = 1,  // a residential database
    Format2 = 2,  // a database with zip codes
    Merged = 3,   // several databases searched as one
    TagSet = 4,   // the tagged listings
    Format3 = 5,  // a database with postal codes
};

// Why a call that delivered nothing ended.
enum class ScanEnd : std::uint8_t {
    EndOfResults,  // no further listing satisfies the query in that direction
    Aborted,       // the user pressed Escape
    Damaged,       // the search met data that does not read; listings may be missing
};

class RecordSource : public Budgeted {
public:
    virtual SourceType type() const = 0;
    // A null query keeps the stored query and changes only the kind.
    virtual void start(const ListingRecord* query, SearchKind kind) = 0;
    virtual SearchKind query(ListingRecord& out) const = 0;
    virtual bool first(ListingRecord& out) = 0;
    virtual bool next(ListingRecord& out) = 0;
    virtual bool previous(ListingRecord& out) = 0;
    virtual int seek(ListingRecord& record, bool decode) = 0;
    virtual std::int32_t dateStamp() = 0;
    virtual ~RecordSource() = default;

    // Asked after first, next or previous delivered nothing: why. Escape
    // comes first; otherwise a search that met damage anywhere on its way
    // ends Damaged, since what it passed over may have matched.
    virtual ScanEnd endReason() const { return ScanEnd::EndOfResults; }
    // Whether the current search (since the last start) met damaged data,
    // whatever it delivered: the screen then says "the database looks
    // damaged" under its results.
    virtual bool metDamage() const { return false; }
    // Why the source cannot answer searches: a file of a database that is
    // missing or damaged ("NY.PIX is missing"). Files are opened when a
    // search first needs them, so this is known once start has run; empty
    // while every file opened so far is whole.
    virtual std::string problem() const { return {}; }
};

// What the program says of a search that met damaged data.
inline constexpr const char* kDamagedNotice = "the database looks damaged";

// Where a scan looks for Escape. The terminal layer installs the keyboard's
// non-waiting check; until then no key is ever waiting.
using EscapeCheck = bool (*)();  // true when Escape was pressed (other keys are consumed)
void setEscapeCheck(EscapeCheck check);
// Made by the scans before every candidate; a source whose scan it ends
// answers Aborted for its end reason.
bool escapePressed();

// A thread that searches on behalf of another (a count beside the screen)
// must not read the keyboard: while a scope lives, escapePressed on its
// thread answers whether the flag is set, which the other thread sets when
// it sees Escape.
class StopFlagScope {
public:
    explicit StopFlagScope(const std::atomic<bool>& stop);
    ~StopFlagScope();
    StopFlagScope(const StopFlagScope&) = delete;
    StopFlagScope& operator=(const StopFlagScope&) = delete;

private:
    const std::atomic<bool>* outer_;
};

}  // namespace vx
