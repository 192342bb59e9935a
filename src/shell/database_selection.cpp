#include "shell/database_selection.h"

#include <algorithm>
#include <cstdio>

#include "base/fatal.h"
#include "base/memory.h"
#include "search/formats/open_database.h"
#include "search/merged/merged_source.h"
#include "shell/exit_confirmation.h"
#include "ui/context_help.h"
#include "ui/dialog.h"
#include "ui/keyboard.h"

namespace vx {

namespace {

constexpr std::int32_t kWindowLeft = 5;
constexpr std::int32_t kWindowTop = 12;
constexpr std::uint32_t kWindowWidth = 70;
constexpr std::uint32_t kRowsAroundEntries = 5;  // frame, two headings, separator, frame
constexpr std::int32_t kFirstEntryRow = 4;
constexpr std::uint32_t kTitleWidth = kWindowWidth - 3;
constexpr const char* kMergedName = "KALVERO";
constexpr const char* kLoadingText = "-= Loading Database =-";
constexpr std::int32_t kLoadingColumn = 29;
constexpr std::int32_t kLoadingRow = 11;

// The choices of one selection: titles, tags, the highlight and the first
// entry the window shows.
struct SelectionState {
    BudgetVector<BudgetString> titles;
    BudgetVector<bool> tagged;
    std::uint32_t taggedCount = 0;
    std::uint32_t maxTagged = 1;
    std::uint32_t selection = 0;
    std::uint32_t firstShown = 0;
    std::uint32_t visible = 1;  // entries the window has room for

    std::uint32_t count() const { return static_cast<std::uint32_t>(titles.size()); }

    void keepSelectionVisible() {
        if (selection < firstShown) firstShown = selection;
        if (selection >= firstShown + visible) firstShown = selection - visible + 1;
    }
    void moveBy(std::int64_t step) {
        const std::int64_t last = static_cast<std::int64_t>(count()) - 1;
        selection = static_cast<std::uint32_t>(std::clamp<std::int64_t>(selection + step, 0, last));
    }
    void toggleTag() {
        if (tagged[selection]) {
            tagged[selection] = false;
            --taggedCount;
        } else if (taggedCount < maxTagged) {
            tagged[selection] = true;
            ++taggedCount;
        } else {
            return;  // at the limit nothing changes, not even the highlight
        }
        if (selection + 1 < count()) ++selection;
    }
    void untagAll() {
        std::fill(tagged.begin(), tagged.end(), false);
        taggedCount = 0;
    }
};

std::uint32_t windowHeightFor(const Surface& screen, std::uint32_t entries) {
    const std::uint32_t room = screen.height() > static_cast<std::uint32_t>(kWindowTop)
                                   ? screen.height() - static_cast<std::uint32_t>(kWindowTop)
                                   : 0;
    return std::max(kRowsAroundEntries + 1, std::min(entries + kRowsAroundEntries, room));
}

void drawHeadings(DialogWindow& dialog) {
    dialog.drawPrompt("Select a database to search and press 'Enter', F10 to exit", 6, 1);
    dialog.drawPrompt("KALVERO search by tagging multiple databases", 14, 2);
    dialog.drawSeparator(3);
}

void drawEntries(WindowSurface& window, const SelectionState& state) {
    for (std::uint32_t line = 0; line < state.visible; ++line) {
        const std::uint32_t entry = state.firstShown + line;
        const auto row = static_cast<std::int32_t>(kFirstEntryRow + line);
        // A scrolled list must not leave the end of a longer title behind.
        window.fillRow(' ', 1, row, kWindowWidth - 2, attr::kLabel);
        if (entry >= state.count()) continue;
        const char mark = state.tagged[entry] ? glyph::kTagMark : ' ';
        window.writeCells(&mark, 1, 1, row, attr::kNotice);
        const BudgetString& title = state.titles[entry];
        window.writeCells(title.data(), std::min<std::uint32_t>(static_cast<std::uint32_t>(title.size()), kTitleWidth),
                          2, row, entry == state.selection ? attr::kEditing : attr::kLabel);
    }
}

constexpr std::size_t kMessageWidth = kWindowWidth - 4;

// "cannot open NAME: reason" within the window's width. A long title is
// shortened rather than the reason, which is what tells the user what to
// put right.
std::string openFailureText(const std::string& name, const std::string& reason) {
    const std::string head = "cannot open ";
    const std::string tail = ": " + reason;
    constexpr std::string_view kShortened = "...";
    std::string shownName = name;
    if (head.size() + name.size() + tail.size() > kMessageWidth) {
        const std::size_t fixed = head.size() + kShortened.size() + tail.size();
        shownName = name.substr(0, kMessageWidth > fixed ? kMessageWidth - fixed : 0);
        shownName += kShortened;
    }
    return (head + shownName + tail).substr(0, kMessageWidth);
}

// The message of a database that could not be opened, over the headings,
// until a key is pressed.
void showOpenProblem(DialogWindow& dialog, const std::string& message) {
    WindowSurface& window = dialog.window();
    window.fillRow(' ', 1, 1, kWindowWidth - 2, attr::kLabel);
    window.fillRow(' ', 1, 2, kWindowWidth - 2, attr::kLabel);
    window.drawText(message.c_str(), 2, 1, attr::kNotice);
    window.drawText("Press any key to return to the selection.", 2, 2, attr::kHeading);
    readKey(true);
    window.fillRow(' ', 1, 1, kWindowWidth - 2, attr::kLabel);
    window.fillRow(' ', 1, 2, kWindowWidth - 2, attr::kLabel);
    drawHeadings(dialog);
}

enum class WindowAnswer { Enter, Leave, Back };

// A click on an entry's line highlights that database, so that a double
// click (the second click comes as Enter) opens it; a click anywhere else
// does nothing.
void selectClicked(const WindowSurface& window, SelectionState& state) {
    const platform::Console::MouseCell cell = platform::console().lastClick();
    const int x = cell.x - static_cast<int>(window.left());
    const int line = cell.y - static_cast<int>(window.top()) - static_cast<int>(kFirstEntryRow);
    if (x < 1 || x > static_cast<int>(kWindowWidth) - 2 || line < 0 || line >= static_cast<int>(state.visible)) return;
    const std::uint32_t entry = state.firstShown + static_cast<std::uint32_t>(line);
    if (entry < state.count()) state.selection = entry;
}

// The window's key loop; the state keeps the tags and the highlight. Esc
// goes back when escapeGoesBack.
WindowAnswer runWindowKeys(Surface& screen, DialogWindow& dialog, SelectionState& state, std::string_view exitPassword,
                           bool escapeGoesBack) {
    for (;;) {
        state.keepSelectionVisible();
        drawEntries(dialog.window(), state);
        const KeyCode key = readKey(true);
        if (helpOnF1(key, "F9")) continue;
        switch (key) {
        case key::kUp: state.moveBy(-1); break;
        case key::kDown: state.moveBy(1); break;
        case key::kPageUp: state.moveBy(-static_cast<std::int64_t>(state.visible)); break;
        case key::kPageDown: state.moveBy(state.visible); break;
        case key::kSpace: state.toggleTag(); break;
        case key::kCtrlHome: state.untagAll(); break;
        case key::kF10:
            if (confirmExit(screen, exitPassword)) return WindowAnswer::Leave;
            break;
        case key::kMouseClick: selectClicked(dialog.window(), state); break;
        case key::kEnter: return WindowAnswer::Enter;
        case key::kEscape:
            if (escapeGoesBack) return WindowAnswer::Back;
            break;
        default: break;
        }
    }
}

struct OpenAttempt {
    std::unique_ptr<RecordSource> source;
    std::string name;
    std::string problem;  // "cannot open NAME: reason" when source is null
};

// On the screen one database serves many searches, so every file is opened
// when it is chosen: a damaged one is refused there, naming the file, and
// not at whichever search first reads it.
OpenAttempt openEntry(const DatabaseCatalog& catalog, int entry) {
    OpenAttempt attempt;
    attempt.name = catalog.title(entry);
    std::string problem;
    attempt.source = catalog.open(entry, &problem, OpenCheck::EveryFile);
    if (!attempt.source && problem.empty()) {
        problem = "unknown database format " + std::to_string(catalog.format(entry));
    }
    if (!attempt.source) attempt.problem = openFailureText(attempt.name, problem);
    return attempt;
}

// What Enter opens: the highlighted entry with none tagged, the tagged one
// with one, a merged search of the tagged ones (in list order) with more.
OpenAttempt openChosen(const DatabaseCatalog& catalog, const SelectionState& state) {
    if (state.taggedCount == 0) return openEntry(catalog, static_cast<int>(state.selection));
    if (state.taggedCount == 1) {
        const auto entry = std::find(state.tagged.begin(), state.tagged.end(), true) - state.tagged.begin();
        return openEntry(catalog, static_cast<int>(entry));
    }
    auto merged = std::make_unique<MergedSource>();
    for (std::uint32_t entry = 0; entry < state.count(); ++entry) {
        if (!state.tagged[entry]) continue;
        OpenAttempt member = openEntry(catalog, static_cast<int>(entry));
        if (!member.source) return member;
        merged->add(std::move(member.source));
    }
    OpenAttempt attempt;
    attempt.source = std::move(merged);
    attempt.name = kMergedName;
    return attempt;
}

void checkMemoryForDatabase(std::uint32_t available) {
    if (available >= kMemoryToLoadDatabase) return;
    memoryReport();
    fatalExit("ERROR: NOT ENOUGH MEMORY AVAILABLE TO LOAD DATABASE\n");
}

}  // namespace

std::uint32_t maxTaggedFor(std::uint32_t availableBytes) {
    return std::max<std::uint32_t>(1, availableBytes / kMemoryPerTaggedDatabase);
}

DatabaseChoice selectDatabase(Surface& screen, DatabaseCatalog& catalog, std::string_view exitPassword,
                              std::function<void()> releaseCurrent) {
    MemoryFigures memory = memoryStatistics();
    if (releaseCurrent && memory.available < kMemoryToLoadDatabase) {
        releaseCurrent();
        releaseCurrent = nullptr;
        memory = memoryStatistics();
    }
    checkMemoryForDatabase(memory.available);

    DatabaseChoice choice;
    const std::uint32_t found = static_cast<std::uint32_t>(std::max(catalog.scan(), 0));
    if (found == 0) {
        choice.outcome = DatabaseChoice::Outcome::NoneFound;
        return choice;
    }

    SelectionState state;
    state.maxTagged = maxTaggedFor(memory.available);
    for (std::uint32_t i = 0; i < std::min(found, kMaxDatabases); ++i)
        state.titles.emplace_back(catalog.title(static_cast<int>(i)));
    state.tagged.assign(state.count(), false);

    // With one database nothing is asked, unless it could not be opened:
    // then the window offers it again, so the user can also leave.
    bool askUser = state.count() > 1;
    std::string problem;
    for (;;) {
        if (askUser) {
            DialogWindow dialog(screen, kWindowLeft, kWindowTop, kWindowWidth, windowHeightFor(screen, state.count()));
            state.visible = dialog.window().height() - kRowsAroundEntries;
            drawHeadings(dialog);
            if (!problem.empty()) {
                state.keepSelectionVisible();
                drawEntries(dialog.window(), state);
                showOpenProblem(dialog, problem);
            }
            const WindowAnswer answer = runWindowKeys(screen, dialog, state, exitPassword, bool(releaseCurrent));
            if (answer == WindowAnswer::Leave) return choice;
            if (answer == WindowAnswer::Back) {
                choice.outcome = DatabaseChoice::Outcome::Kept;
                return choice;
            }
        }
        askUser = true;
        if (releaseCurrent) {
            releaseCurrent();
            releaseCurrent = nullptr;
        }

        SavedBlock underLoading = screen.saveRect(kLoadingColumn, kLoadingRow, 22, 1);
        screen.drawText(kLoadingText, kLoadingColumn, kLoadingRow, attr::kBusy);
        OpenAttempt attempt = openChosen(catalog, state);
        if (attempt.source) {
            choice.outcome = DatabaseChoice::Outcome::Opened;
            choice.source = std::move(attempt.source);
            choice.name = std::move(attempt.name);
            return choice;
        }
        screen.restoreRect(std::move(underLoading), kLoadingColumn, kLoadingRow);
        problem = attempt.problem;
    }
}

}  // namespace vx
