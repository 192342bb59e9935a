// Which column of the input holds which field of a listing: found from the
// header's names (in any order, with the common aliases, matched without
// regard to case, blanks, '_', '-' and '.'), or named with --columns.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vx::mkdb {

// The fields a column can give. Name may come whole or as a first and a
// last name; the address whole (split by the builder) or in its parts.
enum class Field {
    Name,
    FirstName,
    LastName,
    Address,
    HouseNumber,
    Street,
    StreetType,
    Suffix,
    City,
    State,
    Zip,
    AreaCode,
    Phone,
    Kind,
    EmployeeCode,
    PubYearCode,
    SicCodes,
};
inline constexpr std::size_t kFieldCount = 17;

// The field's name as --columns takes it and messages give it: the
// builder's own header names, and first_name, last_name and address.
std::string_view fieldName(Field field);

// One FIELD=HEADER of --columns.
struct NamedColumn {
    Field field;
    std::string header;
};

// Reads "FIELD=HEADER[,FIELD=HEADER...]" into columns; the reason when the
// text is not that.
std::string parseColumnsOption(std::string_view text, std::vector<NamedColumn>& columns);

class ColumnMap {
public:
    static constexpr int kNone = -1;

    // No columns: every field without one.
    ColumnMap() { columns_.fill(kNone); }

    // Maps the header's names (as UTF-8), the named columns first. Empty
    // error when every field a listing needs has its column.
    static ColumnMap fromHeader(const std::vector<std::string>& header, const std::vector<NamedColumn>& named,
                                std::string& error);

    // The column of a field, or kNone.
    int column(Field field) const { return columns_[static_cast<std::size_t>(field)]; }
    bool has(Field field) const { return column(field) != kNone; }
    std::size_t headerSize() const { return header_.size(); }
    // True when the header is the one vorlaxen-find --format csv writes:
    // its texts are what a database stored and need no rewriting.
    bool isExport() const { return export_; }
    // "name=Company, city, zip=Postal Code, ..." (a field alone where its
    // column bears its name), and the names of the columns no field takes.
    std::string describeMapping() const;
    std::vector<std::string> ignoredColumns() const;

private:
    std::array<int, kFieldCount> columns_;
    std::vector<std::string> header_;
    bool export_ = false;
};

}  // namespace vx::mkdb
