#include "output/layouts/address_text.h"

#include "output/layouts/listing_texts.h"

namespace vx {

std::string formatAddressText(const ListingRecord& record) {
    std::string text;
    if (record.houseNumber() != 0) {
        text = std::to_string(record.houseNumber());
        text.push_back(' ');
    }
    text.append(fieldText(record.street));
    // Joined by a comma without a blank: the form splits the suffix off there.
    std::string_view suffix = fieldText(record.suffix);
    if (!suffix.empty()) {
        text.push_back(',');
        text.append(suffix);
    }
    return text;
}

}  // namespace vx
