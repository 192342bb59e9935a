// The search screen and its command loop: the form at the top left, the
// record view at the top right, the result list below. One object holds
// the screen's state; the key tables (key_table.h) act on it, and every
// pass of the loop reads one key, runs its commands and the list actions
// they asked for, and redraws what they changed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "search/listing_record.h"
#include "shell/background_count.h"
#include "shell/key_table.h"
#include "shell/list_footer.h"
#include "shell/pending_actions.h"
#include "shell/screen_services.h"
#include "shell/shell_session.h"

namespace vx {

enum class Focus : std::uint8_t { Form, List };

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

    // --- State -------------------------------------------------------------

    ShellSession& session;
    ScreenServices& services;
    // Whose results the list shows: the current source or the tags.
    RecordSource* listSource = nullptr;
    Focus focus = Focus::Form;
    bool formChanged = true;  // a Tab from the form searches first
    ListingRecord queryRecord{};
    std::uint32_t idleTimer = 0;
    bool exitRequested = false;
    std::uint32_t sequenceState = 0;  // progress of Alt-Z, Alt-Y, Alt-X
    PendingActions pending;
    std::string sourceName;
    // F9: the next pass runs the selection; the database stays open until
    // another is chosen (Esc there goes back to it).
    bool changeRequested = false;
    // Why the loop ended: the selection found no database at all.
    bool noDatabaseFound = false;
    // What the list shows, for its bottom line.
    ListKind listKind = ListKind::Search;
    // The count of the listed search, made beside the screen over readings
    // of the databases of its own.
    BackgroundCount resultCount;
    // How a search on a source is counted: by default a ListingCount, made
    // here and run on the count's thread; an empty work for a source it
    // cannot count. Tests put counts of their own in.
    using CountMaker = std::function<BackgroundCount::Work(const RecordSource& source, const ListingRecord& query)>;
    CountMaker makeCount = countByListingCount;
    static BackgroundCount::Work countByListingCount(const RecordSource& source, const ListingRecord& query);

    // --- Parts and helpers the commands use --------------------------------

    Surface& screen() { return *session.screen; }
    WindowSurface& formWindow() { return *session.formWindow; }
    WindowSurface& panelWindow() { return *session.panelWindow; }
    WindowSurface& listWindow() { return *session.listWindow; }
    SearchForm& form() { return *session.form; }
    ResultRing& ring() { return *session.ring; }
    TagSet& tags() { return *session.tags; }
    RecordSource* currentSource() { return session.currentSource.get(); }

    Attribute formFrameAttribute() const;
    Attribute listFrameAttribute() const;
    // Before a command opens a window over the screen: the current row or
    // the list loses its focus look.
    void unhighlight();
    // After it: both frames as the focus wants them.
    void redrawFrames();
    // The list box's frame, with the damage notice on it when it has one.
    void drawListFrame(Attribute attribute);

    void drawListLine(std::uint32_t line, bool highlighted);
    // The highlighted line and the record view, as every pass in list focus
    // draws them.
    void drawHighlight();
    // The list box with the page's lines; the empty-result message when
    // the page is empty.
    void drawListPage();
    // The list box's bottom line: what the list is at the left, where the
    // page is at the right, and in the middle, while the listed search has
    // met damaged data, the notice that listings may be missing.
    void drawBottomLine();
    // Where the page is, and what is known of the list's end.
    PagePosition pagePosition();
    // The bottom line is drawn again when the count has moved on since.
    void followCount();
    // Stops the count of the listed search; what it knew stays shown.
    void stopCount() { resultCount.stop(); }
    void drawSearchingBanner();
    // Everything on the screen drawn again from the screen's state.
    void redrawWholeScreen();
    // Tab, Shift-Tab or Esc in the list: the focus goes back to the form.
    void leaveListForForm();
    // The listing commands act on: the one highlighted last.
    const ListingRecord& highlighted() { return ring().highlighted(); }
    // The display mode of the list lines.
    int displayMode() const { return session.listDisplayMode; }

    // Whether the list may act on its page: it has a source and lines.
    bool listHasLines() { return listSource != nullptr && ring().shownLines() > 0; }

private:
    // The selection and the fresh form that follow it; false when it gave
    // no database.
    bool chooseDatabase();
    KeyCode readFormKey();
    KeyCode readListKey();
    std::uint32_t dispatch(KeyCode key);
    std::uint32_t runPendingActions();
    void runFormSearch();
    void runBrowse();
    // After the first page of a search is drawn: its count on its thread.
    void startCount();
    void drawDamageNotice();
    void redraw(std::uint32_t what);
    void drawTitle();
    void drawSourceName();
    // After the window was resized: the windows laid out for the new size
    // and everything on them drawn again.
    void followWindowSize();

    bool countAfterDrawing_ = false;
    std::string drawnPosition_;  // the position text on the bottom line now
};

// The whole search screen on the session: the loop until the user leaves.
// Gives true when it ended because no database was found.
bool runSearchScreen(ShellSession& session);

}  // namespace vx
