// Draws the search screen from its state: the title and the database's
// name, the frames in the look of the focus, the result list's page and
// its bottom line, the highlighted line with the record view beside it.
// It only reads the focus and the list; the command loop changes them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "shell/list_bottom_line.h"
#include "shell/listed_search.h"
#include "shell/search_focus.h"
#include "shell/shell_session.h"

namespace vx {

class SearchScreenView {
public:
    SearchScreenView(ShellSession& session, const SearchFocus& focus, const ListedSearch& listed);

    void drawTitle();
    void setSourceName(std::string name) { sourceName_ = std::move(name); }
    void drawSourceName();
    // Everything on the screen drawn again from the screen's state.
    void redrawWholeScreen();
    // The boxes emptied while the database selection is open over them.
    void clearForSelection();
    // A database was chosen: its name, the form in focus, an empty list.
    void drawForNewDatabase();

    // Before a command opens a window over the screen: the current row or
    // the list loses its focus look.
    void unhighlight();
    // After it: both frames as the focus wants them.
    void redrawFrames();
    // As the list loses the focus: its highlighted line drawn plain and the
    // record view emptied.
    void dropHighlight();

    void drawListLine(std::uint32_t line, bool highlighted);
    // The highlighted line and the record view, as every pass in list focus
    // draws them.
    void drawHighlight();
    // The list box with the page's lines; the empty-result message when
    // the page is empty.
    void drawListPage();
    void drawSearchingBanner();
    // The bottom line is drawn again when the count has moved on since.
    void followCount();

private:
    Attribute formFrameAttribute() const;
    Attribute listFrameAttribute() const;
    // The list box's frame, with its bottom line on it.
    void drawListFrame(Attribute attribute);
    void drawBottomLine();
    // Where the page is, and what is known of the list's end.
    PagePosition pagePosition() const;

    Surface& screen() { return *session_.screen; }
    WindowSurface& formWindow() { return *session_.formWindow; }
    WindowSurface& panelWindow() { return *session_.panelWindow; }
    WindowSurface& listWindow() { return *session_.listWindow; }
    SearchForm& form() { return *session_.form; }
    ResultRing& ring() { return *session_.ring; }

    ShellSession& session_;
    const SearchFocus& focus_;
    const ListedSearch& listed_;
    std::string sourceName_;
    ListBottomLine bottomLine_;
};

}  // namespace vx
