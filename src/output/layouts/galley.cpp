#include "output/layouts/galley.h"

#include <algorithm>

#include "output/layouts/listing_texts.h"

namespace vx {

namespace {

constexpr std::size_t kLineWidth = 79;
constexpr std::size_t kAddressEnd = 66;  // name and address stop before this column
constexpr std::size_t kPhoneColumn = 67;

// ",123 MAIN ST APT 4,CITY,ST 12345": directly after the name.
std::string addressText(const ListingRecord& record) {
    std::string text = ",";
    if (record.houseNumber() != 0) {
        text += std::to_string(record.houseNumber());
        text.push_back(' ');
    }
    text += streetText(record);
    text.push_back(',');
    text.append(fieldText(record.city));
    text.push_back(',');
    text.append(fieldText(record.state));
    text.push_back(' ');
    text.append(fieldText(record.zip));
    return text;
}

}  // namespace

std::string formatGalley(const ListingRecord& record) {
    std::string line(kLineWidth, ' ');
    std::string_view name = fieldText(record.name).substr(0, kAddressEnd);
    line.replace(0, name.size(), name);

    std::string address = addressText(record);
    address.resize(std::min(address.size(), kAddressEnd - name.size()));
    line.replace(name.size(), address.size(), address);

    std::string phone = phoneText(record);
    phone.resize(std::min(phone.size(), kLineWidth - kPhoneColumn));
    line.replace(kPhoneColumn, phone.size(), phone);

    line += "\r\n";
    return line;
}

}  // namespace vx
