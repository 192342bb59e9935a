#include "output/layouts/mailing_label.h"

#include <cstdint>

#include "output/layouts/listing_texts.h"

namespace vx {

std::string formatMailingLabel(const ListingRecord& record) {
    std::string label(fieldText(record.name));
    label += "\r\n";

    if (record.houseNumber() != 0) {
        // Labels write the house number as a signed value.
        label += std::to_string(static_cast<std::int32_t>(record.houseNumber()));
        label.push_back(' ');
    }
    label += streetText(record);
    label += "\r\n";

    label.append(fieldText(record.city));
    label += ", ";
    label.append(fieldText(record.state));
    label += "  ";
    label.append(fieldText(record.zip));
    label += "\r\n";
    return label;
}

std::string formatBusinessCard(const ListingRecord& record) {
    return formatMailingLabel(record) + phoneText(record) + "\r\n";
}

}  // namespace vx
