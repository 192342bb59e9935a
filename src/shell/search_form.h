// The search form: eight labelled rows in the form window, each with its
// field, its lock and the look-up table it offers. Which rows are in use,
// and two of their labels and tables, follow the type of the database.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "search/listing_record.h"
#include "search/query/search_form.h"
#include "search/record_source.h"
#include "shell/screen_services.h"
#include "ui/choice_field.h"
#include "ui/field.h"
#include "ui/surface.h"

namespace vx {

class SearchForm : public Budgeted {
public:
    static constexpr std::uint32_t kRows = 8;
    static constexpr std::int32_t kFieldColumn = 11;

    struct Row {
        std::unique_ptr<Field> field;
        bool locked = false;  // kept by Esc; toggled with Ctrl-Enter
        const char* label;
        LookupKind table;
    };

    // The rows' fields are windows of the form window, which must outlive
    // the form. All rows start empty, unlocked, in use.
    explicit SearchForm(Surface& formWindow);

    // Labels, tables and rows in use for a database of this type.
    void adaptTo(SourceType sourceType);

    std::uint32_t activeRows() const { return activeRows_; }
    std::uint32_t currentRow() const { return currentRow_; }
    void setCurrentRow(std::uint32_t row) { currentRow_ = row % activeRows_; }
    FormRow current() const { return static_cast<FormRow>(currentRow_); }
    const Row& row(FormRow which) const { return rows_[index(which)]; }
    Field& field(FormRow which) { return *rows_[index(which)].field; }

    // Label attributes: plain (ordinary or locked), current, or grey for a
    // row the database does not use.
    Attribute labelAttribute(std::uint32_t row, bool current) const;
    // The label in its plain attribute and the field displayed.
    void drawRowPlain(std::uint32_t row);
    // The current row's label in its current-row attribute.
    void drawCurrentLabel();
    // Every row: those in use with their fields, the others as grey labels.
    void drawAllRows();

    // Lets the current field handle at most one waiting key; gives the key
    // it did not handle (0 when none) and whether its text changed.
    KeyCode editCurrent(bool& textChanged);

    void clearUnlocked();
    void toggleLock() { rows_[currentRow_].locked = !rows_[currentRow_].locked; }

    // Esc: empties every unlocked field (the Limit then shows "All"), those
    // the database does not use included.
    // The texts the search uses: those of the rows in use, and for the
    // others what matches everything (an empty text, the Limit "All").
    SearchFormTexts texts() const;
    // The texts of all eight rows, also those not in use.
    SearchFormTexts allTexts() const;
    // The query of a form search.
    ListingRecord buildQuery() const { return vx::buildQuery(texts()); }

    // For the history: a row's text and a new text for it (shown at once).
    std::string rowText(FormRow which) const;
    void setRowText(FormRow which, std::string_view text);
    LimitChoice limit() const;
    void setLimit(LimitChoice choice);

private:
    static std::size_t index(FormRow which) { return static_cast<std::size_t>(which); }
    void drawLabel(std::uint32_t row, Attribute attribute);
    ChoiceField& limitField() const;

    Surface& window_;
    std::array<Row, kRows> rows_;
    std::uint32_t activeRows_ = kRows;
    std::uint32_t currentRow_ = 0;
};

}  // namespace vx
