// What the result list's bottom frame line says: what the list shows, at
// its left ("Search", "Tagged", "Street browse"), and where the page is in
// it, at its right ("37-48 of 1,380"). The damage notice keeps the middle.
// These are the texts; the search screen draws them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "search/listing_record.h"
#include "search/record_source.h"
#include "shell/background_count.h"

namespace vx {

enum class ListKind : std::uint8_t {
    Search,
    SoundsLike,
    Tagged,
    StreetBrowse,
    NameBrowse,
    TelephoneBrowse,
};

const char* listKindName(ListKind kind);
// The list a browse of this kind makes.
ListKind browseListKind(SearchKind kind);
// The list a form search on a database makes, by what its query asks.
ListKind formSearchListKind(const ListingRecord& query);
// Whether the list has an end to count: a browse runs on to the end of the
// database, so it shows its position only.
bool listHasCount(ListKind kind);

struct PagePosition {
    std::uint64_t first = 0;  // of the page's first line, counted from 1; 0: an empty page
    std::uint64_t last = 0;
    CountState count = CountState::None;
    std::uint64_t known = 0;  // the count, or what of it is known so far
};

// "37-48 of 1,380", "37-48 of 500+" while counting (or after a count that
// did not finish), "37-48" when nothing is known of the end; empty for an
// empty page. Numbers too long for the room are shortened, the total first
// ("10,001-10,012 of 1.3M"), then all of them ("149.9M-150.0M of 150.0M");
// empty when even that does not fit.
std::string positionText(const PagePosition& position, std::size_t room);

}  // namespace vx
