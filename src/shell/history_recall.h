// Bringing earlier searches back into the search form. Line recall (PgUp,
// PgDn) changes only the current row: it walks the history until an entry
// whose value for the row differs from the field, so a press always shows
// something new when there is something. Whole-query recall (Ctrl-PgUp,
// Ctrl-PgDn) puts one entry into every row. Neither marks the form
// changed: a recalled query is searched with Enter.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "search/query/search_form.h"
#include "shell/search_history.h"
#include "ui/field.h"

namespace vx {

enum class RecallDirection : std::uint8_t { Older, Newer };

inline constexpr std::uint32_t kLineRecallSteps = 50;
inline constexpr std::size_t kFormRowCount = 8;

// The text the row's field gets from a history entry (the address as the
// Address row shows it); nothing for the Limit row.
std::optional<std::string> recalledText(const ListingRecord& entry, FormRow row);

// The Limit choice of an entry's listing code: nothing for a code that is
// neither empty nor B nor R.
std::optional<LimitChoice> recalledLimit(const ListingRecord& entry);

// Steps the history up to 50 times; the first entry whose value for the
// row differs from the field's text is set into the field.
void recallLine(SearchHistory& history, FormRow row, Field& field, RecallDirection direction);

// Takes one step and sets every row from that entry. The fields are those
// of the form's rows in FormRow order; the Limit field is a choice field,
// set by the index of its choice.
void recallQuery(SearchHistory& history, std::span<Field* const, kFormRowCount> fields, RecallDirection direction);

}  // namespace vx
