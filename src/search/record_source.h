// The interface of everything that delivers listings: the three database
// formats, the merged search and the tagged entry set.
#pragma once

#include <cstdint>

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

// What a source is; the shell adapts its search form to it. The numbers are
// those the program has always used.
enum class SourceType : std::uint8_t {
    Format1 = 1,  // a residential database
    Format2 = 2,  // a database with zip codes
    Merged = 3,   // several databases searched as one
    TagSet = 4,   // the tagged listings
    Format3 = 5,  // a database with postal codes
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
};

// Set by the Escape check made before every candidate of a scan: 1 when the
// last check found Escape, 0 otherwise.
extern int searchAborted;

// Where the scan looks for Escape. The terminal layer installs the keyboard's
// non-waiting check; until then no key is ever waiting.
using EscapeCheck = bool (*)();  // true when Escape was pressed (other keys are consumed)
void setEscapeCheck(EscapeCheck check);
// Called before every candidate: updates searchAborted and answers it.
bool escapePressed();

}  // namespace vx
