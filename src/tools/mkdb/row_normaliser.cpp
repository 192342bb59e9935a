/*
 * Turns one input row, in whatever columns its file has, into a row of the builder's own columns.
 * The fields are first folded into texts_, then the take methods fill the name, address, place,
 * phone and codes from those texts. They compare each result with the original bytes, reached
 * through fields_, and note what was rewritten. A wrong field count, a character that cannot be
 * folded or a bad phone number ends the work early with an outcome and a reason. Both members are
 * overwritten for each row, so one object cannot serve two threads at once.
 */
#include "tools/mkdb/row_normaliser.h"

#include <cstdio>
#include <string_view>

#include "base/phone_number.h"
#include "tools/mkdb/address_split.h"
#include "tools/mkdb/input_listing.h"
#include "tools/mkdb/postal_code.h"
#include "tools/mkdb/region_codes.h"

namespace vx::mkdb {

namespace {

// The builder's own columns, in kColumns order.
enum Column { Name, House, Street, StreetType, Suffix, City, State, Zip, Area, Phone, Kind, Employee, Pub, Sic };
// The enumerators index the output row, so they must keep step with kColumns. Two positions are
// checked at compile time; the others have to be kept in order by hand.
static_assert(std::string_view(kColumns[Phone]) == "phone" && std::string_view(kColumns[Sic]) == "sic_codes");

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Puts a blank between the parts only when both are filled, so a missing part leaves no stray
// blank to upset a comparison with the input.
std::string joinWords(const std::string& first, const std::string& second) {
    if (first.empty()) return second;
    if (second.empty()) return first;
    return first + ' ' + second;
}

bool threeDigits(std::string_view text) {
    return text.size() == 3 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// B or R from the words people use for them; other texts as they are,
// for the listing check to refuse.
std::string listingKind(const std::string& kind) {
    // An empty kind stays empty, which takeCodes relies on to choose a default.
    if (kind == "BUSINESS" || kind == "BUS") return "B";
    if (kind == "RESIDENTIAL" || kind == "RESIDENCE" || kind == "RES") return "R";
    return kind;
}

}  // namespace

// The field as the file gave it, or an empty view when the file has no such column. The view
// points into the caller's row, so it holds only during normalise, once fields_ is set.
std::string_view RowNormaliser::bytes(Field field) const {
    const int column = layout_.columns.column(field);
    return column == ColumnMap::kNone ? std::string_view() : (*fields_)[static_cast<std::size_t>(column)];
}

std::string RowNormaliser::raw(Field field) const { return quoted(toUtf8(bytes(field), layout_.encoding)); }

void RowNormaliser::noteRewrite(NormalisedRow& result, Field field, const std::string& became) {
    // The message is built inside the callable, so its strings cost nothing unless note calls it.
    note(result, [&] { return std::string(fieldName(field)) + " " + raw(field) + " -> " + quoted(became); });
}

bool RowNormaliser::foldFields(const std::vector<std::string>& fields, NormalisedRow& result) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const int column = layout_.columns.column(static_cast<Field>(i));
        if (column == ColumnMap::kNone) {
            // Matches the empty view that bytes() gives for an absent column, so the later
            // comparisons see no rewrite.
            texts_[i].clear();
            continue;
        }
        const std::string& bytes = fields[static_cast<std::size_t>(column)];
        FoldedText folded = foldField(bytes, layout_.encoding);
        const std::string_view name = fieldName(static_cast<Field>(i));
        if (folded.outcome == FoldedText::Outcome::InvalidUtf8) {
            // Four characters and the closing null fit in the buffer. Without the cast to unsigned
            // char, a byte such as 0xE9 could be negative and print as 0xFFFFFFE9.
            char byte[8];
            std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(bytes[folded.offset]));
            result.outcome = NormalisedRow::Outcome::InvalidUtf8;
            result.reason = "the " + std::string(name) + " holds the byte " + byte;
            return false;
        }
        if (folded.outcome == FoldedText::Outcome::Unfoldable) {
            result.outcome = NormalisedRow::Outcome::Rejected;
            result.reason = std::string(name) + " " + quoted(toUtf8(bytes, layout_.encoding)) + " holds " +
                            describeCharacter(folded.unfoldable) + ", a character that cannot be stored";
            return false;
        }
        // When a later field fails, texts_ is left with this row's texts mixed with older ones;
        // normalise returns before anything reads them.
        texts_[i] = std::move(folded.text);
    }
    return true;
}

void RowNormaliser::takeName(NormalisedRow& result, std::vector<std::string>& row) {
    // Each row takes whichever is filled: a file may hold businesses by
    // company name and people by their first and last names.
    if (!text(Field::Name).empty()) {
        // A filled name wins, and the first and last names are then ignored.
        row[Name] = text(Field::Name);
        if (row[Name] != bytes(Field::Name)) {
            noteRewrite(result, Field::Name, row[Name]);
        }
        return;
    }
    // The last name goes first: SMITH and JOHN give SMITH JOHN. If both are empty the name is
    // empty too, and no note is made.
    row[Name] = joinWords(text(Field::LastName), text(Field::FirstName));
    if (!row[Name].empty()) {
        note(result, [&] {
            return "last_name " + raw(Field::LastName) + ", first_name " + raw(Field::FirstName) + " -> name " +
                   quoted(row[Name]);
        });
    }
}

void RowNormaliser::takeAddress(NormalisedRow& result, std::vector<std::string>& row) {
    row[House] = text(Field::HouseNumber);
    row[Suffix] = text(Field::Suffix);
    // Compared before the address is split: a house number found there would otherwise look like a
    // rewrite of an empty house_number field.
    const std::pair<Column, Field> parts[] = {{House, Field::HouseNumber}, {Suffix, Field::Suffix}};
    for (const auto& [column, field] : parts) {
        if (row[column] != bytes(field)) {
            noteRewrite(result, field, row[column]);
        }
    }
    const ColumnMap& columns = layout_.columns;
    // A street column takes precedence; an address column beside it is not read.
    if (columns.has(Field::Street)) {
        if (columns.has(Field::StreetType)) {
            row[Street] = text(Field::Street);
            row[StreetType] = text(Field::StreetType);
        } else {
            // An export's streets are as a database stored them: only a
            // type already abbreviated is cut off, so that the database
            // built from it shows the same street.
            StreetParts split = splitStreetType(text(Field::Street), columns.isExport());
            row[Street] = std::move(split.street);
            row[StreetType] = std::move(split.streetType);
        }
        // With a type column each column is compared with its own text; a
        // street split in two is changed when its words are.
        const bool rewritten = columns.has(Field::StreetType)
                                   ? row[Street] != bytes(Field::Street) || row[StreetType] != bytes(Field::StreetType)
                                   : joinWords(row[Street], row[StreetType]) != bytes(Field::Street);
        // If MAIN ST was split into MAIN and ST, joining them gives the input again and nothing is
        // noted. Had the input been Main Street, the joined words would differ and the note would
        // show both parts.
        if (rewritten) {
            note(result, [&] {
                return "street " + raw(Field::Street) + " -> street " + quoted(row[Street]) + ", street_type " +
                       quoted(row[StreetType]);
            });
        }
        return;
    }
    if (!columns.has(Field::Address)) {
        // The caller may reuse the row, so the street of an earlier listing has to be cleared.
        row[Street].clear();
        row[StreetType] = text(Field::StreetType);
        return;
    }
    AddressParts split = splitAddress(text(Field::Address));
    // Columns of their own say more than what the split finds.
    if (row[House].empty()) row[House] = std::move(split.houseNumber);
    if (row[Suffix].empty()) row[Suffix] = std::move(split.suffix);
    if (!text(Field::StreetType).empty()) {
        // The type column wins, but the type found in the address goes back into the street so
        // that no word is lost: MAIN and ST beside a type column of AVE give the street MAIN ST
        // and the type AVE.
        row[Street] = joinWords(split.street, split.streetType);
        row[StreetType] = text(Field::StreetType);
    } else {
        row[Street] = std::move(split.street);
        row[StreetType] = std::move(split.streetType);
    }
    if (bytes(Field::Address).empty()) {
        return;
    }
    // A filled address is noted even when its words are unchanged, because they now lie in several
    // columns. The values shown are the final ones, including those from columns of their own.
    note(result, [&] {
        return "address " + raw(Field::Address) + " -> house_number " + quoted(row[House]) + ", street " +
               quoted(row[Street]) + ", street_type " + quoted(row[StreetType]) + ", suffix " + quoted(row[Suffix]);
    });
}

void RowNormaliser::takePlace(NormalisedRow& result, std::vector<std::string>& row) {
    row[City] = text(Field::City);
    // A state that regionCode does not know comes back as it was, so it is noted only if folding
    // changed it.
    row[State] = regionCode(text(Field::State));
    row[Zip] = normalisedPostalCode(text(Field::Zip), layout_.format);
    const std::pair<Column, Field> place[] = {{City, Field::City}, {State, Field::State}, {Zip, Field::Zip}};
    for (const auto& [column, field] : place) {
        if (row[column] != bytes(field)) {
            noteRewrite(result, field, row[column]);
        }
    }
}

bool RowNormaliser::takePhone(NormalisedRow& result, std::vector<std::string>& row) {
    const std::string& area = text(Field::AreaCode);
    // An empty phone is no error: the area code is kept and the row goes on.
    const std::string& phone = text(Field::Phone);
    // A bad area code is the listing check's to name.
    if ((!area.empty() && !threeDigits(area)) || phone.empty()) {
        row[Area] = area;
        row[Phone] = phone;
        return true;
    }
    const PhoneNumber number = normalisePhoneNumber(phone, area);
    if (!number.ok()) {
        result.outcome = NormalisedRow::Outcome::Rejected;
        result.reason = "phone " + raw(Field::Phone) + " " + std::string(number.problem);
        return false;
    }
    // An area code column must agree with the number: 212 beside a phone that yields 646 rejects
    // the row. Without one, the number's own area code is taken.
    if (!area.empty() && number.areaCode() != area) {
        result.outcome = NormalisedRow::Outcome::Rejected;
        result.reason = "phone " + raw(Field::Phone) + " has the area code " + std::string(number.areaCode()) +
                        ", but area_code says " + area;
        return false;
    }
    row[Area] = number.areaCode();
    row[Phone] = number.local();
    const std::string_view was = bytes(Field::Phone);
    // Input that already equals the full digits or the stored local part is not worth a note; one
    // with added punctuation is.
    if (was != number.digits && was != row[Phone]) {
        note(result, [&] { return "phone " + raw(Field::Phone) + " -> " + quoted(number.digits); });
    }
    return true;
}

void RowNormaliser::takeCodes(NormalisedRow& result, std::vector<std::string>& row) {
    row[Employee] = text(Field::EmployeeCode);
    row[Pub] = text(Field::PubYearCode);
    row[Sic] = text(Field::SicCodes);
    row[Kind] = listingKind(text(Field::Kind));
    // A kind that was empty in the file is not noted, nor is the default chosen below.
    if (row[Kind] != bytes(Field::Kind) && !bytes(Field::Kind).empty()) {
        noteRewrite(result, Field::Kind, row[Kind]);
    }
    // A list without the kind holds businesses where it gives SIC codes.
    if (row[Kind].empty()) {
        // Needs the SIC codes to be in the row already, so their assignment must stay above.
        row[Kind] = row[Sic].empty() ? "R" : "B";
    }
    const std::pair<Column, Field> codes[] = {
        {Employee, Field::EmployeeCode}, {Pub, Field::PubYearCode}, {Sic, Field::SicCodes}};
    for (const auto& [column, field] : codes) {
        if (row[column] != bytes(field)) {
            noteRewrite(result, field, row[column]);
        }
    }
}

NormalisedRow RowNormaliser::normalise(const std::vector<std::string>& fields, std::vector<std::string>& row) {
    NormalisedRow result;
    // Checked first, because foldFields indexes the fields by the header's column positions.
    if (fields.size() != layout_.columns.headerSize()) {
        result.outcome = NormalisedRow::Outcome::Rejected;
        result.reason = "expected " + std::to_string(layout_.columns.headerSize()) + " fields, found " +
                        std::to_string(fields.size());
        return result;
    }
    fields_ = &fields;
    // Old contents survive the resize, but the take methods between them assign each column. After
    // a rejection the row may be partly filled or hold old values, so the outcome must be looked
    // at before the row is used.
    row.resize(kColumnCount);
    if (!foldFields(fields, result)) {
        return result;
    }
    takeName(result, row);
    takeAddress(result, row);
    takePlace(result, row);
    // Of the take methods, this one alone can reject the row.
    if (!takePhone(result, row)) {
        return result;
    }
    takeCodes(result, row);
    return result;
}

}  // namespace vx::mkdb
