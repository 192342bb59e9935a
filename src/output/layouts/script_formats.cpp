#include "output/layouts/script_formats.h"

#include <cstdint>
#include <string_view>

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

// The upper half of code page 437 as Unicode code points.
constexpr std::uint16_t kCodePage437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

void appendUtf8(std::string& out, std::uint32_t codePoint) {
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
            appendUtf8(out, kCodePage437High[byte - 0x80]);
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
