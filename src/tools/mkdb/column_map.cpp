/*
 * Decides which input column feeds which field of a listing. The option parser, the header mapping
 * and the messages share one table of field names and aliases, matched through comparisonKey().
 * parseColumnsOption() turns the option's text into pairs of field and header;
 * ColumnMap::fromHeader() places those first, fills the fields still open from the header's own
 * names, and last checks that what a listing needs is there. Problems come back as text for the
 * caller to report.
 */
#include "tools/mkdb/column_map.h"

#include "base/latin_folding.h"
#include "output/layouts/script_formats.h"

namespace vx::mkdb {

namespace {

struct FieldNames {
    Field field;
    std::string_view name;
    // What headers call it, in the form names are compared in: folded to
    // upper case, without blanks, '_', '-' and '.'.
    std::vector<std::string_view> aliases;
};

// The names include every column vorlaxen-find --format csv writes
// (listingCode is the kind, pubYearCode and employeeCode the codes), so
// that an export is read back as it is.
const FieldNames kFieldNames[kFieldCount] = {
    {Field::Name, "name", {"NAME", "COMPANY", "COMPANYNAME", "BUSINESS", "BUSINESSNAME", "LISTING", "LISTINGNAME"}},
    {Field::FirstName, "first_name", {"FIRSTNAME", "GIVENNAME", "FIRST", "FORENAME"}},
    {Field::LastName, "last_name", {"LASTNAME", "SURNAME", "FAMILYNAME", "LAST"}},
    {Field::Address, "address", {"ADDRESS", "STREETADDRESS", "ADDRESS1", "ADDRESSLINE1"}},
    {Field::HouseNumber, "house_number", {"HOUSENUMBER", "HOUSENO", "NUMBER", "HOUSENUM", "STREETNUMBER"}},
    {Field::Street, "street", {"STREET", "STREETNAME"}},
    {Field::StreetType, "street_type", {"STREETTYPE", "STREETSUFFIX"}},
    {Field::Suffix, "suffix", {"SUFFIX", "SUITE", "UNIT", "APT", "APARTMENT", "ADDRESS2", "ADDRESSLINE2"}},
    {Field::City, "city", {"CITY", "TOWN", "LOCALITY"}},
    {Field::State, "state", {"STATE", "PROVINCE", "ST", "PROV", "STATEPROVINCE", "STATEORPROVINCE"}},
    {Field::Zip, "zip", {"ZIP", "ZIPCODE", "POSTALCODE", "POSTCODE", "POSTAL"}},
    {Field::AreaCode, "area_code", {"AREACODE", "AREA"}},
    {Field::Phone, "phone", {"PHONE", "TELEPHONE", "TEL", "PHONENUMBER", "TELEPHONENUMBER", "TELNO"}},
    {Field::Kind, "kind", {"KIND", "TYPE", "LISTINGCODE", "LISTINGKIND"}},
    {Field::EmployeeCode, "employee_code", {"EMPLOYEECODE", "EMPLOYEES"}},
    {Field::PubYearCode, "pub_year_code", {"PUBYEARCODE", "YEAR", "PUBLICATIONYEAR", "PUBYEAR"}},
    {Field::SicCodes, "sic_codes", {"SICCODES", "SIC", "SICCODE"}},
};

// Required: the name (whole or in parts) and these.
constexpr Field kRequired[] = {Field::City, Field::State, Field::Zip, Field::Phone};

// Text that does not fold is compared as it stands, still without the separators, so it keeps its
// case. "Zip-Code" and "zip code" both give "ZIPCODE".
std::string comparisonKey(std::string_view name) {
    const FoldedText folded = foldLatinUtf8(name);
    std::string key;
    for (char c : folded.ok() ? std::string_view(folded.text) : name) {
        if (c != ' ' && c != '_' && c != '-' && c != '.') key += c;
    }
    return key;
}

const FieldNames* fieldCalled(std::string_view name) {
    const std::string key = comparisonKey(name);
    for (const FieldNames& names : kFieldNames) {
        // The field's own name is folded here, "first_name" to "FIRSTNAME"; aliases are compared
        // as written, so one added in lower case or with a blank would match nothing.
        if (comparisonKey(names.name) == key) return &names;
        for (std::string_view alias : names.aliases) {
            if (alias == key) return &names;
        }
    }
    return nullptr;
}

std::string listed(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += list.empty() ? "" : ", ";
        list += name.empty() ? "(blank)" : name;
    }
    return list;
}

// The names must match in order and case. A reordered export is still mapped by its names, only
// without the export mark.
bool isExportHeader(const std::vector<std::string>& header) {
    std::string joined;
    for (const std::string& name : header) {
        joined += joined.empty() ? "" : ",";
        joined += name;
    }
    return joined + "\r\n" == csvHeader();
}

}  // namespace

// Indexes the table by the enum's value: the rows of kFieldNames must stay in the order of Field,
// or messages would name the wrong field.
std::string_view fieldName(Field field) { return kFieldNames[static_cast<std::size_t>(field)].name; }

// Appends as it goes, so the items before a bad one are already in columns when a reason comes
// back. An empty text names nothing and is no error.
std::string parseColumnsOption(std::string_view text, std::vector<NamedColumn>& columns) {
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // A comma at the very end leaves nothing to read, so "zip=Postal," is one item; an empty
        // item between two commas is refused below.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos || equals == 0 || equals + 1 == item.size()) {
            return "--columns takes FIELD=HEADER[,FIELD=HEADER...], not \"" + std::string(item) + "\"";
        }
        const FieldNames* names = fieldCalled(item.substr(0, equals));
        if (names == nullptr) {
            std::string known;
            for (const FieldNames& n : kFieldNames) known += (known.empty() ? "" : ", ") + std::string(n.name);
            return "--columns: no field is called \"" + std::string(item.substr(0, equals)) + "\" (the fields are " +
                   known + ")";
        }
        columns.push_back({names->field, std::string(item.substr(equals + 1))});
    }
    return {};
}

// error is written only on failure, so it has to come in empty. The map returned beside an error
// may be incomplete.
ColumnMap ColumnMap::fromHeader(const std::vector<std::string>& header, const std::vector<NamedColumn>& named,
                                std::string& error) {
    ColumnMap map;
    map.header_ = header;
    map.export_ = isExportHeader(header);
    std::vector<bool> taken(header.size(), false);
    for (const NamedColumn& column : named) {
        int found = kNone;
        // An exact match goes first, so headers that differ in case alone can be told apart: with
        // "zip" and "ZIP" in the header, zip=ZIP takes column 1, where the looser search would
        // stop at column 0.
        for (std::size_t i = 0; i < header.size() && found == kNone; ++i) {
            if (header[i] == column.header) found = static_cast<int>(i);
        }
        for (std::size_t i = 0; i < header.size() && found == kNone; ++i) {
            if (comparisonKey(header[i]) == comparisonKey(column.header)) found = static_cast<int>(i);
        }
        if (found == kNone) {
            error = "--columns names \"" + column.header +
                    "\", but the header has no such column (it has: " + listed(header) + ")";
            return map;
        }
        // A field named twice keeps the later column, though both stay taken; one column may also
        // be named for two fields.
        map.columns_[static_cast<std::size_t>(column.field)] = found;
        taken[static_cast<std::size_t>(found)] = true;
    }
    // The first column called by a field's name takes it; a later one of
    // the same name is left out, as an extra column is.
    for (std::size_t i = 0; i < header.size(); ++i) {
        // A column given away by --columns no longer counts under its own name: with name=City,
        // the header City does not fill city as well, which then needs another column.
        const FieldNames* names = taken[i] ? nullptr : fieldCalled(header[i]);
        if (names != nullptr && !map.has(names->field)) {
            map.columns_[static_cast<std::size_t>(names->field)] = static_cast<int>(i);
        }
    }
    // A street in its parts says more than one address text to split.
    if (map.has(Field::Street)) {
        // Holds even for an address named with --columns; its column then appears among the
        // ignored ones unless another field uses it.
        map.columns_[static_cast<std::size_t>(Field::Address)] = kNone;
    }
    std::vector<std::string> missing;
    // One of the three is enough here: a last name alone passes.
    if (!map.has(Field::Name) && !map.has(Field::LastName) && !map.has(Field::FirstName)) {
        missing.emplace_back("name (or first_name and last_name)");
    }
    for (Field field : kRequired) {
        if (!map.has(field)) missing.emplace_back(fieldName(field));
    }
    if (!missing.empty()) {
        error = "no column gives the " + listed(missing) + "; the header has: " + listed(header) +
                " (--columns FIELD=HEADER names a column for a field)";
    }
    return map;
}

std::string ColumnMap::describeMapping() const {
    std::string text;
    for (const FieldNames& names : kFieldNames) {
        const int column = this->column(names.field);
        if (column == kNone) continue;
        text += text.empty() ? "" : ", ";
        text += names.name;
        const std::string& header = header_[static_cast<std::size_t>(column)];
        // Compared as written, so a header "City" is told as "city=City".
        if (header != names.name) {
            text += "=" + header;
        }
    }
    return text;
}

std::vector<std::string> ColumnMap::ignoredColumns() const {
    std::vector<bool> used(header_.size(), false);
    for (int column : columns_) {
        if (column != kNone) used[static_cast<std::size_t>(column)] = true;
    }
    std::vector<std::string> ignored;
    for (std::size_t i = 0; i < header_.size(); ++i) {
        if (!used[i]) ignored.push_back(header_[i].empty() ? "(blank)" : header_[i]);
    }
    return ignored;
}

}  // namespace vx::mkdb
