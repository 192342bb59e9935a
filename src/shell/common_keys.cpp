// The keys that work in the form and in the list alike, looked up after
// the focus's own table.
#include "base/platform/console.h"
#include "output/list_line.h"
#include "shell/exit_confirmation.h"
#include "shell/hidden_screen.h"
#include "shell/key_table.h"
#include "shell/main_screen.h"
#include "shell/search_screen.h"
#include "shell/window_height_notice.h"

namespace vx {

namespace {

std::uint32_t search(SearchScreen& s) {
    s.listed().listFrom(s.currentSource());
    s.pending().search = true;
    return RedrawNothing;
}

std::uint32_t help(SearchScreen& s, const char* topic) {
    s.view().unhighlight();
    s.services().showHelp(s.screen(), topic);
    return RedrawFrames;
}

std::uint32_t helpIndex(SearchScreen& s) { return help(s, "HELP"); }
std::uint32_t helpAltF1(SearchScreen& s) { return help(s, "ALTF1"); }
std::uint32_t helpAltF10(SearchScreen& s) { return help(s, "ALTF10"); }

OutputContext outputContext(SearchScreen& s) {
    return OutputContext{s.screen(), *s.session().settings, s.currentSource(),
                         s.tags(),   s.highlighted(),       s.listed().query()};
}

// After output or a count the form is searched afresh, and the focus is
// on the form.
std::uint32_t afterOutput(SearchScreen& s) {
    s.focus().markFormChanged();
    if (s.focus().inList()) {
        s.view().dropHighlight();
        s.focus().toForm();
    }
    return RedrawFrames;
}

std::uint32_t output(SearchScreen& s) {
    s.view().unhighlight();
    if (s.services().runOutputDialog(*s.session().settings, s.screen()))
        s.services().runOutput(outputContext(s), s.session().settings->outputSettings());
    return afterOutput(s);
}

std::uint32_t count(SearchScreen& s) {
    s.view().unhighlight();
    s.services().runCount(outputContext(s));
    return afterOutput(s);
}

std::uint32_t listTagged(SearchScreen& s) {
    if (s.tags().count() == 0) return RedrawNothing;
    s.listed().listFrom(&s.tags());
    s.pending().search = true;
    s.focus().markFormSearched();
    return RedrawNothing;
}

std::uint32_t nextDisplayMode(SearchScreen& s) {
    ShellSession& session = s.session();
    session.listDisplayMode = static_cast<std::uint8_t>(vx::nextDisplayMode(session.listDisplayMode));
    return RedrawListPage;
}

// The next pass runs the database selection.
std::uint32_t changeDatabase(SearchScreen& s) {
    s.requestDatabaseChange();
    return RedrawNothing;
}

std::uint32_t modemSettings(SearchScreen& s) {
    s.view().unhighlight();
    s.services().runModemDialog(*s.session().settings, s.screen());
    return RedrawFrames;
}

// Where the window cannot show both heights, its own height is the
// screen's: the panel says so, and the list stays as it is.
std::uint32_t toggleRows(SearchScreen& s) {
    if (!s.session().screen->canChangeRows()) {
        showWindowSetsHeight(s.panelWindow());
        return RedrawNothing;
    }
    s.session().screen->toggleRows();
    layOutWindows(s.session());
    s.ring().setListLines(s.listWindow().height() > 2 ? s.listWindow().height() - 2 : 0);
    s.focus().toForm();
    s.focus().markFormChanged();
    s.listWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    s.panelWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    s.formWindow().drawFrame(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    return RedrawNothing;
}

std::uint32_t hiddenSequenceZ(SearchScreen& s) {
    s.followHiddenSequence(key::kAltZ);
    return RedrawNothing;
}

std::uint32_t hiddenSequenceY(SearchScreen& s) {
    s.followHiddenSequence(key::kAltY);
    return RedrawNothing;
}

std::uint32_t hiddenSequenceEnd(SearchScreen& s) {
    if (s.takeCompletedHiddenSequence()) showHiddenScreen(s.screen());
    return RedrawNothing;
}

constexpr KeyCommand kCommonKeys[] = {
    {key::kEnter, search, "search"},
    {key::kF1, helpIndex, "help"},
    {key::kAltF1, helpAltF1, "help on the keys"},
    {key::kAltF10, helpAltF10, "help on the program"},
    {key::kF3, output, "print or export listings"},
    {key::kAltF3, count, "count the listings of the last search"},
    {key::kF4, listTagged, "list the tagged listings"},
    {key::kF7, nextDisplayMode, "next display mode of the list"},
    {key::kF9, changeDatabase, "choose another database"},
    {key::kF10, askToLeave, "leave the program"},
    {key::kCtrlC, askToLeave, "leave the program (as F10)"},
    {key::kAltF2, modemSettings, "modem and dialling settings"},
    {key::kAltF9, toggleRows, "25 or 50 rows"},
    {key::kAltZ, hiddenSequenceZ, nullptr},
    {key::kAltY, hiddenSequenceY, nullptr},
    {key::kAltX, hiddenSequenceEnd, nullptr},
};

}  // namespace

KeyTable commonKeys() { return kCommonKeys; }

std::uint32_t askToLeave(SearchScreen& s) {
    s.view().unhighlight();
    s.answerExitQuestion(confirmExit(s.screen(), s.session().exitPassword));
    return RedrawFrames;
}

}  // namespace vx
