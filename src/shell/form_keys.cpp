// The keys of the search form. The field has already handled the editing
// keys and the characters it takes; these are the keys it gave back.
#include "shell/key_table.h"
#include "shell/search_screen.h"

namespace vx {

namespace {

std::uint32_t moveToRow(SearchScreen& s, std::uint32_t row) {
    SearchForm& form = s.form();
    form.drawRowPlain(form.currentRow());
    form.setCurrentRow(row);
    return RedrawNothing;
}

std::uint32_t previousRow(SearchScreen& s) {
    const SearchForm& form = s.form();
    return moveToRow(s, (form.currentRow() + form.activeRows() - 1) % form.activeRows());
}

std::uint32_t nextRow(SearchScreen& s) { return moveToRow(s, (s.form().currentRow() + 1) % s.form().activeRows()); }

std::uint32_t recallOlderLine(SearchScreen& s) {
    s.services().recallLine(s.form(), true);
    return RedrawNothing;
}

std::uint32_t recallNewerLine(SearchScreen& s) {
    s.services().recallLine(s.form(), false);
    return RedrawNothing;
}

std::uint32_t recallOlderQuery(SearchScreen& s) {
    s.services().recallQuery(s.form(), true);
    return RedrawNothing;
}

std::uint32_t recallNewerQuery(SearchScreen& s) {
    s.services().recallQuery(s.form(), false);
    return RedrawNothing;
}

// Choosing from a list is not typing: the form does not count as changed.
std::uint32_t pickFromRowTable(SearchScreen& s) {
    SearchForm& form = s.form();
    const LookupKind table = form.row(form.current()).table;
    if (table == LookupKind::None) return RedrawNothing;
    s.view().unhighlight();
    const std::string chosen = s.services().pickFromTable(s.screen(), table, "");
    if (!chosen.empty()) form.field(form.current()).setText(chosen);
    return RedrawFrames;
}

std::uint32_t clearForm(SearchScreen& s) {
    SearchForm& form = s.form();
    form.clearUnlocked();
    form.drawRowPlain(form.currentRow());
    s.focus().markFormChanged();
    form.setCurrentRow(0);
    return RedrawNothing;
}

std::uint32_t goToList(SearchScreen& s) {
    if (s.focus().formChanged()) {
        s.listed().listFrom(s.currentSource());
        s.pending().search = true;
    }
    s.form().drawRowPlain(s.form().currentRow());
    s.focus().toList();
    return RedrawFrames;
}

std::uint32_t toggleRowLock(SearchScreen& s) {
    s.form().toggleLock();
    return RedrawNothing;
}

constexpr KeyCommand kFormKeys[] = {
    {key::kUp, previousRow, "previous row of the form"},
    {key::kDown, nextRow, "next row of the form"},
    {key::kPageUp, recallOlderLine, "older value of this row from the search history"},
    {key::kPageDown, recallNewerLine, "newer value of this row from the search history"},
    {key::kCtrlPageUp, recallOlderQuery, "older search from the history, all rows"},
    {key::kCtrlPageDown, recallNewerQuery, "newer search from the history, all rows"},
    {key::kF6, pickFromRowTable, "pick list of codes for this row"},
    {key::kCtrlRight, pickFromRowTable, "pick list of codes for this row"},
    {key::kEscape, clearForm, "empty the form, except locked rows"},
    {key::kTab, goToList, "to the result list (searching first when the form changed)"},
    {key::kShiftTab, goToList, "to the result list (searching first when the form changed)"},
    {key::kCtrlEnter, toggleRowLock, "lock or unlock this row (Ctrl-J)"},
};

}  // namespace

KeyTable formKeys() { return kFormKeys; }

}  // namespace vx
