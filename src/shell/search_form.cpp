#include "shell/search_form.h"

#include "ui/text_field.h"

namespace vx {

namespace {

constexpr const char* kLimitChoices[] = {"All", "Business", "Residential"};

// Label, width of the field's window and the table of each row, in row
// order; the text rows' capacity and characters come from the query rules.
struct RowLayout {
    const char* label;
    std::uint32_t windowWidth;
    LookupKind table;
};
constexpr RowLayout kLayout[SearchForm::kRows] = {
    {"Name:", 28, LookupKind::None},    {"City:", 13, LookupKind::None},    {"State:", 2, LookupKind::State},
    {"Address:", 28, LookupKind::None}, {"Zip Code:", 9, LookupKind::None}, {"Tel. No.:", 10, LookupKind::AreaCode},
    {"Limit:", 11, LookupKind::None},   {"SIC Code:", 5, LookupKind::Sic},
};

// The SIC Code row takes a code or the start of one, as typed: digits only,
// since a letter begins no code (choosing by description is the pick
// list's job, on F6).
constexpr const char* kSicDigits = "0123456789";

constexpr Attribute kPlainLabel = 0x03;
constexpr Attribute kLockedLabel = 0x04;
constexpr Attribute kCurrentLabel = 0x0B;
constexpr Attribute kCurrentLockedLabel = 0x0C;
constexpr Attribute kUnusedLabel = 0x08;

std::unique_ptr<Field> makeField(Surface& form, std::uint32_t row) {
    auto window = std::make_unique<WindowSurface>(form, SearchForm::kFieldColumn, static_cast<std::int32_t>(row + 1),
                                                  kLayout[row].windowWidth, 1);
    const auto which = static_cast<FormRow>(row);
    if (which == FormRow::Limit)
        return std::make_unique<ChoiceField>(std::move(window), attr::kLabel, attr::kEditing,
                                             std::span<const char* const>(kLimitChoices), 0);
    const FormRowRule rule = formRowRule(which);
    TextField::Options options;
    options.normalAttr = attr::kLabel;
    options.editAttr = attr::kEditing;
    options.maxLength = rule.maxLength;
    options.allowed = which == FormRow::Sic ? kSicDigits : rule.allowed;
    options.upperCase = true;
    options.foldLatin = true;
    return std::make_unique<TextField>(std::move(window), options);
}

}  // namespace

SearchForm::SearchForm(Surface& formWindow) : window_(formWindow) {
    for (std::uint32_t i = 0; i < kRows; ++i) {
        rows_[i].field = makeField(formWindow, i);
        rows_[i].label = kLayout[i].label;
        rows_[i].table = kLayout[i].table;
    }
}

void SearchForm::adaptTo(SourceType sourceType) {
    Row& state = rows_[index(FormRow::State)];
    Row& zip = rows_[index(FormRow::Zip)];
    Row& phone = rows_[index(FormRow::Phone)];
    activeRows_ = kRows;
    switch (sourceType) {
    case SourceType::Format1:
        activeRows_ = 6;  // residential only: no Limit, no SIC code
        [[fallthrough]];
    case SourceType::Format2:
    case SourceType::Merged:
        state.label = "State:";
        state.table = LookupKind::State;
        zip.label = "Zip Code:";
        phone.table = LookupKind::AreaCode;
        break;
    case SourceType::Format3:
        state.label = "Province:";
        state.table = LookupKind::Province;
        zip.label = "Post Code:";
        phone.table = LookupKind::CanadianAreaCode;
        break;
    default: break;
    }
    currentRow_ %= activeRows_;
}

Attribute SearchForm::labelAttribute(std::uint32_t row, bool current) const {
    if (row >= activeRows_) return kUnusedLabel;
    const bool locked = rows_[row].locked;
    if (current) return locked ? kCurrentLockedLabel : kCurrentLabel;
    return locked ? kLockedLabel : kPlainLabel;
}

void SearchForm::drawLabel(std::uint32_t row, Attribute attribute) {
    window_.drawText(rows_[row].label, 1, static_cast<std::int32_t>(row + 1), attribute);
}

void SearchForm::drawRowPlain(std::uint32_t row) {
    drawLabel(row, labelAttribute(row, false));
    if (row < activeRows_) rows_[row].field->display();
}

void SearchForm::drawCurrentLabel() { drawLabel(currentRow_, labelAttribute(currentRow_, true)); }

void SearchForm::drawAllRows() {
    for (std::uint32_t row = 0; row < kRows; ++row) drawRowPlain(row);
}

// On the Tel. No. row a leading 1 is the country code ("+1 514 555 1234"
// typed or pasted: the row takes only the digits): no area code begins
// with 1, so it is dropped and the ten digits of the number fit.
KeyCode SearchForm::editCurrent(bool& textChanged) {
    Field& field = *rows_[currentRow_].field;
    const std::string before = field.getText();
    const KeyCode key = field.edit(false);
    if (current() == FormRow::Phone) {
        const std::string typed = field.getText();
        if (!typed.empty() && typed.front() == '1') field.setText(typed.substr(1));
    }
    textChanged = field.getText() != before;
    return key;
}

// Rows the database does not use are emptied too, so that what they held
// does not come back on the next database that has them; their fields
// stay out of sight.
void SearchForm::clearUnlocked() {
    for (std::uint32_t row = 0; row < kRows; ++row) {
        if (rows_[row].locked) continue;
        rows_[row].field->setText("");
        if (row >= activeRows_)
            window_.fillRow(' ', kFieldColumn, static_cast<std::int32_t>(row + 1), kLayout[row].windowWidth,
                            attr::kFrame);
    }
}

// A row the database does not use takes no part in its searches: a
// format-1 database has no Limit and no SIC codes to filter on.
SearchFormTexts SearchForm::texts() const {
    SearchFormTexts texts = allTexts();
    if (index(FormRow::Limit) >= activeRows_) texts.limit = LimitChoice::All;
    if (index(FormRow::Sic) >= activeRows_) texts.sic.clear();
    return texts;
}

SearchFormTexts SearchForm::allTexts() const {
    SearchFormTexts texts;
    texts.name = rowText(FormRow::Name);
    texts.city = rowText(FormRow::City);
    texts.state = rowText(FormRow::State);
    texts.address = rowText(FormRow::Address);
    texts.zip = rowText(FormRow::Zip);
    texts.phone = rowText(FormRow::Phone);
    texts.limit = limit();
    texts.sic = rowText(FormRow::Sic);
    return texts;
}

std::string SearchForm::rowText(FormRow which) const { return rows_[index(which)].field->getText(); }

void SearchForm::setRowText(FormRow which, std::string_view text) { rows_[index(which)].field->setText(text); }

ChoiceField& SearchForm::limitField() const { return static_cast<ChoiceField&>(*rows_[index(FormRow::Limit)].field); }

LimitChoice SearchForm::limit() const { return static_cast<LimitChoice>(limitField().getIndex()); }

void SearchForm::setLimit(LimitChoice choice) { limitField().setIndex(static_cast<std::uint32_t>(choice)); }

}  // namespace vx
