#include "shell/search_screen.h"

#include <functional>

#include "shell/database_selection.h"
#include "shell/hidden_screen.h"
#include "shell/main_screen.h"
#include "shell/update_notice.h"
#include "ui/keyboard.h"

namespace vx {

SearchScreen::SearchScreen(ShellSession& session, ScreenServices& services)
    : session_(session), services_(services), listed_(*session.ring), view_(session, focus_, listed_) {}

void SearchScreen::run() {
    while (runPass()) {
    }
}

void SearchScreen::answerExitQuestion(bool leave) {
    exitRequested_ = leave;
    if (exitRequested_) listed_.stopCount();
}

void SearchScreen::requestDatabaseChange() {
    listed_.stopCount();
    changeRequested_ = true;
}

void SearchScreen::followHiddenSequence(KeyCode key) { hiddenSequence_ = advanceHiddenSequence(hiddenSequence_, key); }

bool SearchScreen::takeCompletedHiddenSequence() {
    const bool complete = hiddenSequence_ == kSequenceComplete;
    hiddenSequence_ = 0;
    return complete;
}

void SearchScreen::followWindowSize() {
    if (!session_.screen->fitToWindow()) return;
    layOutWindows(session_);
    const std::uint32_t listHeight = listWindow().height();
    ring().setListLines(listHeight > 2 ? listHeight - 2 : 0);
    if (listed_.source() != nullptr) ring().fillPage(*listed_.source());
    view_.redrawWholeScreen();
}

bool SearchScreen::chooseDatabase() {
    const bool fromSearchScreen = currentSource() != nullptr;
    changeRequested_ = false;
    const SearchFocus focusBefore = focus_;
    view_.clearForSelection();
    focus_.toForm();
    focus_.markFormChanged();

    std::function<void()> releaseCurrent;
    if (fromSearchScreen) {
        releaseCurrent = [this] {
            listed_.forget(currentSource());
            session_.currentSource.reset();
        };
    }
    DatabaseChoice choice = selectDatabase(screen(), *session_.catalog, session_.exitPassword, releaseCurrent);
    if (choice.outcome == DatabaseChoice::Outcome::Kept) {
        focus_ = focusBefore;
        view_.redrawWholeScreen();
        return true;
    }
    if (!choice.source) {
        noDatabaseFound_ = choice.outcome == DatabaseChoice::Outcome::NoneFound;
        return false;
    }
    session_.currentSource = std::move(choice.source);
    view_.setSourceName(std::move(choice.name));

    form().adaptTo(currentSource()->type());
    form().setCurrentRow(0);
    view_.drawForNewDatabase();
    idleTimer_ = elapsedHundredths();
    return true;
}

KeyCode SearchScreen::readFormKey() {
    formWindow().drawFrame(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    form().drawCurrentLabel();
    bool textChanged = false;
    const KeyCode key = form().editCurrent(textChanged);
    if (textChanged) focus_.markFormChanged();
    return key;
}

// Text pasted while the list has the focus goes nowhere: its characters
// are not keys (a pasted q would ask to leave, a blank tag a listing).
KeyCode SearchScreen::readListKey() {
    view_.drawHighlight();
    const KeyCode key = readKey(false);
    return key != key::kNone && platform::console().lastKeyPasted() ? key::kNone : key;
}

bool SearchScreen::runPass() {
    followWindowSize();
    if ((!currentSource() || changeRequested_) && !chooseDatabase()) return false;

    const KeyCode key = focus_.inForm() ? readFormKey() : readListKey();
    const std::uint32_t now = elapsedHundredths();
    pending_.clear();
    view_.followCount();

    if (key == key::kNone) {
        whileIdle(now);
        return true;
    }

    std::uint32_t what = dispatch(key);
    what |= runPendingActions();
    redraw(what);
    listed_.startCountIfDue();
    idleTimer_ = elapsedHundredths();
    return !exitRequested_;
}

void SearchScreen::whileIdle(std::uint32_t now) {
    if (now - idleTimer_ <= kIdleBeforeNotice) return;
    idleTimer_ = now;
    if (currentSource()) checkForUpdateNotice(panelWindow(), *currentSource(), session_.settings->distributorPhone());
}

std::uint32_t SearchScreen::dispatch(KeyCode key) {
    // Only the keys of the hidden sequence keep it going.
    if (key != key::kAltZ && key != key::kAltY && key != key::kAltX) hiddenSequence_ = 0;
    std::uint32_t what = RedrawNothing;
    // A click has no help line, so it stays out of the key tables.
    if (key == key::kMouseClick) return focus_.inList() ? clickListLine(*this) : RedrawNothing;
    if (const KeyCommand* row = findCommand(focus_.inForm() ? formKeys() : listKeys(), key)) what |= row->run(*this);
    if (const KeyCommand* row = findCommand(commonKeys(), key)) what |= row->run(*this);
    return what;
}

std::uint32_t SearchScreen::runPendingActions() {
    if (!pending_.any()) return RedrawNothing;
    if (pending_.browse) runBrowse();
    if (pending_.search) runFormSearch();
    RecordSource* source = listed_.source();
    if (source == nullptr) return RedrawListPage;
    ResultRing& list = ring();
    if (pending_.pageDown) {
        view_.drawSearchingBanner();
        if (!list.pageDown(*source)) pending_.pageUp = true;
    }
    if (pending_.pageUp) {
        view_.drawSearchingBanner();
        list.pageUp(*source);
    }
    if (pending_.scrollUpSteps > 0) list.scrollUp(*source, pending_.scrollUpSteps, pending_.highlightFollows);
    if (pending_.scrollDownSteps > 0) list.scrollDown(*source, pending_.scrollDownSteps);
    return RedrawListPage;
}

void SearchScreen::runBrowse() {
    if (!currentSource()) return;
    listed_.beginBrowse(currentSource(), pending_.browseKind);
    view_.drawSearchingBanner();
    focus_.markFormSearched();
    const ListingRecord from = highlighted();
    listed_.source()->start(&from, pending_.browseKind);
    ring().fillFromStart(*listed_.source());
}

void SearchScreen::runFormSearch() {
    RecordSource* source = listed_.source();
    if (source == nullptr) return;
    view_.drawSearchingBanner();
    focus_.markFormSearched();
    listed_.beginSearch(form().buildQuery(), source == &tags());
    services_.addQuery(listed_.query());
    source->start(&listed_.query(), SearchKind::Search);
    ring().fillFromStart(*source);
    ring().setHighlightLine(0);
}

void SearchScreen::redraw(std::uint32_t what) {
    if (what & RedrawListPage) view_.drawListPage();
    if (what & RedrawFrames) view_.redrawFrames();
}

bool runSearchScreen(ShellSession& session) {
    SearchScreen screen(session, screenServices());
    screen.run();
    return screen.noDatabaseFound();
}

}  // namespace vx
