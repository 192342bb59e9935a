#include "shell/history_recall.h"

#include "output/layouts/address_text.h"
#include "output/layouts/listing_texts.h"

namespace vx {
namespace {

const ListingRecord* step(SearchHistory& history, RecallDirection direction) {
    return direction == RecallDirection::Older ? history.older() : history.newer();
}

}  // namespace

std::optional<std::string> recalledText(const ListingRecord& entry, FormRow row) {
    switch (row) {
    case FormRow::Name: return std::string(fieldText(entry.name));
    case FormRow::City: return std::string(fieldText(entry.city));
    case FormRow::State: return std::string(fieldText(entry.state));
    case FormRow::Address: return formatAddressText(entry);
    case FormRow::Zip: return std::string(fieldText(entry.zip));
    case FormRow::Phone: return std::string(fieldText(entry.phone));
    case FormRow::Limit: return std::nullopt;
    case FormRow::Sic: return std::string(fieldText(entry.sicCodes));
    }
    return std::nullopt;
}

std::optional<LimitChoice> recalledLimit(const ListingRecord& entry) {
    switch (entry.listingCode[0]) {
    case '\0': return LimitChoice::All;
    case 'B': return LimitChoice::Business;
    case 'R': return LimitChoice::Residential;
    default: return std::nullopt;
    }
}

void recallLine(SearchHistory& history, FormRow row, Field& field, RecallDirection direction) {
    for (std::uint32_t i = 0; i < kLineRecallSteps; ++i) {
        const ListingRecord* entry = step(history, direction);
        if (entry == nullptr) return;
        std::optional<std::string> value = recalledText(*entry, row);
        if (value && *value != field.getText()) {
            field.setText(*value);
            return;
        }
    }
}

void recallQuery(SearchHistory& history, std::span<Field* const, kFormRowCount> fields, RecallDirection direction) {
    const ListingRecord* entry = step(history, direction);
    if (entry == nullptr) return;
    for (std::size_t i = 0; i < kFormRowCount; ++i) {
        const FormRow row = static_cast<FormRow>(i);
        if (std::optional<std::string> value = recalledText(*entry, row)) fields[i]->setText(*value);
    }
    if (std::optional<LimitChoice> limit = recalledLimit(*entry))
        fields[static_cast<std::size_t>(FormRow::Limit)]->setText(std::to_string(static_cast<unsigned>(*limit)));
}

}  // namespace vx
