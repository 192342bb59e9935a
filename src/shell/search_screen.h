// The search screen and its command loop: the form at the top left, the
// record view at the top right, the result list below. Every pass of the
// loop reads one key, runs the commands of the key tables (key_table.h)
// on the screen, carries out the list actions they asked for, and has the
// view redraw what they changed. The screen's state is in its parts: the
// focus, the pending actions, the listed search; the view draws from them.
#pragma once

#include <cstdint>

#include "search/listing_record.h"
#include "shell/key_table.h"
#include "shell/listed_search.h"
#include "shell/pending_actions.h"
#include "shell/screen_services.h"
#include "shell/search_focus.h"
#include "shell/search_screen_view.h"
#include "shell/shell_session.h"

namespace vx {

// How long the keyboard must be idle before the update notice is checked.
inline constexpr std::uint32_t kIdleBeforeNotice = 3000;  // hundredths

class SearchScreen {
public:
    // The session's screen, windows, settings, form, ring, tags and catalog
    // must exist.
    SearchScreen(ShellSession& session, ScreenServices& services);

    // Passes until the user leaves (F10 confirmed) or the database
    // selection gives no database.
    void run();
    // One pass; false when the loop ends.
    bool runPass();

    // --- The parts the commands work on ------------------------------------

    ShellSession& session() { return session_; }
    ScreenServices& services() { return services_; }
    SearchFocus& focus() { return focus_; }
    PendingActions& pending() { return pending_; }
    ListedSearch& listed() { return listed_; }
    SearchScreenView& view() { return view_; }

    Surface& screen() { return *session_.screen; }
    WindowSurface& formWindow() { return *session_.formWindow; }
    WindowSurface& panelWindow() { return *session_.panelWindow; }
    WindowSurface& listWindow() { return *session_.listWindow; }
    SearchForm& form() { return *session_.form; }
    ResultRing& ring() { return *session_.ring; }
    TagSet& tags() { return *session_.tags; }
    RecordSource* currentSource() { return session_.currentSource.get(); }
    // The listing commands act on: the one highlighted last.
    const ListingRecord& highlighted() { return ring().highlighted(); }

    // --- How the loop goes on -----------------------------------------------

    // The exit question's answer; yes ends the loop after this pass.
    void answerExitQuestion(bool leave);
    bool exitRequested() const { return exitRequested_; }
    // F9: the next pass runs the selection; the database stays open until
    // another is chosen (Esc there goes back to it).
    void requestDatabaseChange();
    bool changeRequested() const { return changeRequested_; }
    // Why the loop ended: the selection found no database at all.
    bool noDatabaseFound() const { return noDatabaseFound_; }
    // Alt-Z, Alt-Y: the hidden sequence goes on. Alt-X: whether it was
    // complete; it starts again either way.
    void followHiddenSequence(KeyCode key);
    bool takeCompletedHiddenSequence();

private:
    // The selection and the fresh form that follow it; false when it gave
    // no database.
    bool chooseDatabase();
    KeyCode readFormKey();
    KeyCode readListKey();
    // No key came: after a while idle, the update notice is looked for.
    void whileIdle(std::uint32_t now);
    std::uint32_t dispatch(KeyCode key);
    std::uint32_t runPendingActions();
    void runFormSearch();
    void runBrowse();
    void redraw(std::uint32_t what);
    // After the window was resized: the windows laid out for the new size
    // and everything on them drawn again.
    void followWindowSize();

    ShellSession& session_;
    ScreenServices& services_;
    SearchFocus focus_;
    PendingActions pending_;
    ListedSearch listed_;
    SearchScreenView view_;
    std::uint32_t idleTimer_ = 0;
    bool exitRequested_ = false;
    bool changeRequested_ = false;
    bool noDatabaseFound_ = false;
    std::uint32_t hiddenSequence_ = 0;  // progress of Alt-Z, Alt-Y, Alt-X
};

// The whole search screen on the session: the loop until the user leaves.
// Gives true when it ended because no database was found.
bool runSearchScreen(ShellSession& session);

}  // namespace vx
