#include "output/layouts/script_formats.h"

#include <string_view>

#include "base/platform/terminal_charset.h"
#include "output/layouts/listing_texts.h"

namespace vx {

namespace {

struct TextField {
    const char* name;
    std::string_view (*value)(const ListingRecord&);
};

// The text fields in record order; houseNumber and recordNumber follow.
constexpr TextField kTextFields[] = {
    {"name", [](const ListingRecord& r) { return fieldText(r.name); }},
    {"city", [](const ListingRecord& r) { return fieldText(r.city); }},
    {"state", [](const ListingRecord& r) { return fieldText(r.state); }},
    {"zip", [](const ListingRecord& r) { return fieldText(r.zip); }},
    {"phone", [](const ListingRecord& r) { return fieldText(r.phone); }},
    {"street", [](const ListingRecord& r) { return fieldText(r.street); }},
    {"suffix", [](const ListingRecord& r) { return fieldText(r.suffix); }},
    {"pubYearCode", [](const ListingRecord& r) { return fieldText(r.pubYearCode); }},
    {"listingCode", [](const ListingRecord& r) { return fieldText(r.listingCode); }},
    {"employeeCode", [](const ListingRecord& r) { return fieldText(r.employeeCode); }},
    {"sicCodes", [](const ListingRecord& r) { return fieldText(r.sicCodes); }},
};
constexpr const char* kHouseNumber = "houseNumber";
constexpr const char* kRecordNumber = "recordNumber";

void appendCsvValue(std::string& row, std::string_view value) {
    if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
        row.append(value);
        return;
    }
    row.push_back('"');
    for (char c : value) {
        if (c == '"') row.push_back('"');
        row.push_back(c);
    }
    row.push_back('"');
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

void appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\u00";
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0xF]);
        } else if (byte >= 0x80) {
            appendUtf8(out, platform::cp437ToUnicode(byte));
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

}  // namespace

std::string csvHeader() {
    std::string header;
    for (const TextField& field : kTextFields) {
        header += field.name;
        header.push_back(',');
    }
    header += kHouseNumber;
    header.push_back(',');
    header += kRecordNumber;
    header += "\r\n";
    return header;
}

std::string formatCsvRecord(const ListingRecord& record) {
    std::string row;
    for (const TextField& field : kTextFields) {
        appendCsvValue(row, field.value(record));
        row.push_back(',');
    }
    row += std::to_string(record.houseNumber());
    row.push_back(',');
    row += std::to_string(record.recordNumber());
    row += "\r\n";
    return row;
}

std::string formatJsonLine(const ListingRecord& record) {
    std::string line = "{";
    for (const TextField& field : kTextFields) {
        appendJsonString(line, field.name);
        line.push_back(':');
        appendJsonString(line, field.value(record));
        line.push_back(',');
    }
    appendJsonString(line, kHouseNumber);
    line.push_back(':');
    line += std::to_string(record.houseNumber());
    line.push_back(',');
    appendJsonString(line, kRecordNumber);
    line.push_back(':');
    line += std::to_string(record.recordNumber());
    line += "}\n";
    return line;
}

}  // namespace vx
