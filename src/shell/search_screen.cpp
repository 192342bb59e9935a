#include "shell/search_screen.h"


#include "output/layouts/listing_texts.h"
#include "output/list_line.h"
#include "output/record_view.h"
#include "shell/database_selection.h"
#include "shell/main_screen.h"
#include "search/listing_count.h"
#include "shell/update_notice.h"
#include "ui/keyboard.h"

namespace vx {

namespace {

constexpr Attribute kSourceName = 0x0F;
constexpr const char* kSearchingBanner = "-= Searching =-";
constexpr std::int32_t kBannerColumn = 33;
constexpr const char* kNoMatches = "-= No matching records found =-";

}  // namespace

SearchScreen::SearchScreen(ShellSession& session, ScreenServices& services)
    : session(session), services(services) {
    queryRecord.clear();
}

void SearchScreen::run() {
    while (runPass()) {
    }
}

Attribute SearchScreen::formFrameAttribute() const {
    return focus == Focus::Form ? attr::kFocusFrame : attr::kFrame;
}

Attribute SearchScreen::listFrameAttribute() const {
    return focus == Focus::List ? attr::kFocusFrame : attr::kFrame;
}

void SearchScreen::unhighlight() {
    if (focus == Focus::Form) {
        form().drawRowPlain(form().currentRow());
        formWindow().drawFrame(attr::kFrame, 0, 0, kFullSize, kFullSize);
    } else {
        drawListFrame(attr::kFrame);
    }
}

void SearchScreen::redrawFrames() {
    formWindow().drawFrame(formFrameAttribute(), 0, 0, kFullSize, kFullSize);
    drawListFrame(listFrameAttribute());
}

void SearchScreen::drawListFrame(Attribute attribute) {
    listWindow().drawFrame(attribute, 0, 0, kFullSize, kFullSize);
    drawBottomLine();
}

void SearchScreen::drawListLine(std::uint32_t line, bool highlighted) {
    const ListingRecord& listing = ring().line(line);
    vx::drawListLine(listWindow(), static_cast<std::int32_t>(line + 1), listing, displayMode(),
                     tags().contains(listing), highlighted);
}

void SearchScreen::drawHighlight() {
    ResultRing& list = ring();
    if (list.shownLines() == 0) return;
    list.clampHighlight();
    list.takeHighlightSlot();
    drawListLine(list.highlightLine(), true);
    drawRecordView(panelWindow(), list.highlighted());
}

void SearchScreen::drawListPage() {
    listWindow().drawBox(listFrameAttribute(), 0, 0, kFullSize, kFullSize);
    ResultRing& list = ring();
    for (std::uint32_t line = 0; line < list.shownLines(); ++line) drawListLine(line, false);
    if (list.noMatches()) {
        panelWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
        listWindow().drawText(kNoMatches, 2, 1, attr::kListName);
    }
    drawBottomLine();
}

namespace {

const std::string& damagedNotice() {
    static const std::string notice = std::string(" ") + kDamagedNotice + " ";
    return notice;
}

// The damage notice's column: the middle of the line, whether it is shown
// or not, so that the texts beside it keep their places.
std::int32_t noticeColumn(const WindowSurface& list) {
    return static_cast<std::int32_t>((list.width() - damagedNotice().size()) / 2);
}

// What the list is starts two cells in from the left corner. Where the
// page is has a blank on either side and goes up to the right corner, so
// that on 80 columns "149.9M-150.0M of 150.0M" still fits.
constexpr std::int32_t kKindColumn = 2;

std::int32_t positionRoomStart(const WindowSurface& list) {
    return noticeColumn(list) + static_cast<std::int32_t>(damagedNotice().size());
}

std::int32_t positionRoomEnd(const WindowSurface& list) { return static_cast<std::int32_t>(list.width()) - 1; }

// The characters the position may take, its blanks left out.
std::size_t positionRoom(const WindowSurface& list) {
    const std::int32_t room = positionRoomEnd(list) - positionRoomStart(list) - 2;
    return room > 0 ? static_cast<std::size_t>(room) : 0;
}

}  // namespace

void SearchScreen::drawBottomLine() {
    drawnPosition_.clear();
    if (listSource == nullptr) return;
    WindowSurface& list = listWindow();
    const auto bottom = static_cast<std::int32_t>(list.height()) - 1;
    const std::string kind = std::string(" ") + listKindName(listKind) + " ";
    if (kKindColumn + static_cast<std::int32_t>(kind.size()) < noticeColumn(list))
        list.drawText(kind.c_str(), kKindColumn, bottom, attr::kHeading);
    drawnPosition_ = positionText(pagePosition(), positionRoom(list));
    if (!drawnPosition_.empty()) {
        const std::string shown = " " + drawnPosition_ + " ";
        list.drawText(shown.c_str(), positionRoomEnd(list) - static_cast<std::int32_t>(shown.size()), bottom,
                      attr::kHeading);
    }
    drawDamageNotice();
}

void SearchScreen::drawDamageNotice() {
    if (listSource == nullptr || !listSource->metDamage()) return;
    WindowSurface& list = listWindow();
    list.drawText(damagedNotice().c_str(), noticeColumn(list), static_cast<std::int32_t>(list.height()) - 1,
                  attr::kNotice);
}

PagePosition SearchScreen::pagePosition() {
    PagePosition position;
    position.first = ring().pageFirst();
    position.last = ring().pageLast();
    if (!listHasCount(listKind)) return position;
    if (listKind == ListKind::Tagged) {
        position.count = CountState::Done;
        position.known = tags().count();
    } else {
        position.count = resultCount.state();
        position.known = resultCount.known();
    }
    return position;
}

void SearchScreen::followCount() {
    if (listSource == nullptr || resultCount.state() == CountState::None) return;
    if (positionText(pagePosition(), positionRoom(listWindow())) == drawnPosition_) return;
    drawListFrame(listFrameAttribute());
}

void SearchScreen::startCount() {
    if (!listHasCount(listKind) || listKind == ListKind::Tagged || listSource == nullptr) return;
    if (BackgroundCount::Work work = makeCount(*listSource, queryRecord)) resultCount.start(std::move(work));
}

BackgroundCount::Work SearchScreen::countByListingCount(const RecordSource& source, const ListingRecord& query) {
    // Made here, on the thread that owns the source: it opens readings of
    // its own of the databases the source searches.
    auto count = std::make_shared<ListingCount>(source);
    if (!count->canCount()) return {};
    return [count, query](const std::atomic<bool>& stop, std::atomic<std::uint64_t>& soFar)
               -> std::optional<std::uint64_t> {
        const CountResult result = count->run(query, stop);
        soFar.store(result.listings);
        if (result.end != ScanEnd::EndOfResults) return std::nullopt;
        return result.listings;
    };
}

void SearchScreen::drawSearchingBanner() {
    listWindow().drawBox(listFrameAttribute(), 0, 0, kFullSize, kFullSize);
    screen().setCursorShape(CursorShape::Hidden);
    listWindow().drawText(kSearchingBanner, kBannerColumn, 0, attr::kBusy);
}

void SearchScreen::leaveListForForm() {
    if (listHasLines()) drawListLine(ring().highlightLine(), false);
    panelWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    focus = Focus::Form;
    formWindow().drawFrame(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    drawListFrame(attr::kFrame);
}

void SearchScreen::drawSourceName() {
    const std::string shown = sourceName.substr(0, screen().width());
    screen().drawText(shown.c_str(), static_cast<std::int32_t>((screen().width() - shown.size()) / 2), 0,
                      kSourceName);
}

void SearchScreen::followWindowSize() {
    if (!session.screen->fitToWindow()) return;
    layOutWindows(session);
    const std::uint32_t listHeight = listWindow().height();
    ring().setListLines(listHeight > 2 ? listHeight - 2 : 0);
    if (listSource != nullptr) ring().fillPage(*listSource);
    redrawWholeScreen();
}

void SearchScreen::redrawWholeScreen() {
    drawTitle();
    if (!currentSource()) return;  // the selection that comes next draws the rest
    drawSourceName();
    formWindow().drawBox(formFrameAttribute(), 0, 0, kFullSize, kFullSize);
    form().drawAllRows();
    panelWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    if (listSource != nullptr) {
        drawListPage();
    } else {
        listWindow().drawBox(listFrameAttribute(), 0, 0, kFullSize, kFullSize);
    }
}

void SearchScreen::drawTitle() { screen().drawText(titleLine(screen().width()).c_str(), 0, 0, attr::kTitle); }

bool SearchScreen::chooseDatabase() {
    const bool fromSearchScreen = currentSource() != nullptr;
    changeRequested = false;
    const Focus focusBefore = focus;
    const bool changedBefore = formChanged;
    drawTitle();
    if (focus == Focus::Form) {
        form().drawRowPlain(form().currentRow());
        formWindow().drawFrame(attr::kFrame, 0, 0, kFullSize, kFullSize);
    }
    focus = Focus::Form;
    formChanged = true;
    listWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    panelWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);

    std::function<void()> releaseCurrent;
    if (fromSearchScreen) {
        releaseCurrent = [this] {
            if (listSource == currentSource()) listSource = nullptr;
            session.currentSource.reset();
        };
    }
    DatabaseChoice choice = selectDatabase(screen(), *session.catalog, session.exitPassword, releaseCurrent);
    if (choice.outcome == DatabaseChoice::Outcome::Kept) {
        focus = focusBefore;
        formChanged = changedBefore;
        redrawWholeScreen();
        return true;
    }
    if (!choice.source) {
        noDatabaseFound = choice.outcome == DatabaseChoice::Outcome::NoneFound;
        return false;
    }
    session.currentSource = std::move(choice.source);
    sourceName = std::move(choice.name);

    form().adaptTo(currentSource()->type());
    drawSourceName();
    formWindow().drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    listWindow().drawFrame(attr::kFrame, 0, 0, kFullSize, kFullSize);
    form().setCurrentRow(0);
    form().drawAllRows();
    idleTimer = elapsedHundredths();
    return true;
}

KeyCode SearchScreen::readFormKey() {
    formWindow().drawFrame(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    form().drawCurrentLabel();
    bool textChanged = false;
    const KeyCode key = form().editCurrent(textChanged);
    if (textChanged) formChanged = true;
    return key;
}

// Text pasted while the list has the focus goes nowhere: its characters
// are not keys (a pasted q would ask to leave, a blank tag a listing).
KeyCode SearchScreen::readListKey() {
    drawHighlight();
    const KeyCode key = readKey(false);
    return key != key::kNone && platform::console().lastKeyPasted() ? key::kNone : key;
}

bool SearchScreen::runPass() {
    followWindowSize();
    if ((!currentSource() || changeRequested) && !chooseDatabase()) return false;

    const KeyCode key = focus == Focus::Form ? readFormKey() : readListKey();
    const std::uint32_t now = elapsedHundredths();
    pending.clear();
    followCount();

    if (key == key::kNone) {
        if (now - idleTimer > kIdleBeforeNotice) {
            idleTimer = now;
            if (currentSource()) checkForUpdateNotice(panelWindow(), *currentSource(), session.settings->distributorPhone());
        }
        return true;
    }

    std::uint32_t what = dispatch(key);
    what |= runPendingActions();
    redraw(what);
    if (countAfterDrawing_) {
        countAfterDrawing_ = false;
        startCount();
    }
    idleTimer = elapsedHundredths();
    return !exitRequested;
}

std::uint32_t SearchScreen::dispatch(KeyCode key) {
    // Only the keys of the hidden sequence keep it going.
    if (key != key::kAltZ && key != key::kAltY && key != key::kAltX) sequenceState = 0;
    std::uint32_t what = RedrawNothing;
    // A click has no help line, so it stays out of the key tables.
    if (key == key::kMouseClick) return focus == Focus::List ? clickListLine(*this) : RedrawNothing;
    if (const KeyCommand* row = findCommand(focus == Focus::Form ? formKeys() : listKeys(), key))
        what |= row->run(*this);
    if (const KeyCommand* row = findCommand(commonKeys(), key)) what |= row->run(*this);
    return what;
}

std::uint32_t SearchScreen::runPendingActions() {
    if (!pending.any()) return RedrawNothing;
    if (pending.browse) runBrowse();
    if (pending.search) runFormSearch();
    if (listSource == nullptr) return RedrawListPage;
    ResultRing& list = ring();
    if (pending.pageDown) {
        drawSearchingBanner();
        if (!list.pageDown(*listSource)) pending.pageUp = true;
    }
    if (pending.pageUp) {
        drawSearchingBanner();
        list.pageUp(*listSource);
    }
    if (pending.scrollUpSteps > 0) list.scrollUp(*listSource, pending.scrollUpSteps, pending.highlightFollows);
    if (pending.scrollDownSteps > 0) list.scrollDown(*listSource, pending.scrollDownSteps);
    return RedrawListPage;
}

void SearchScreen::runBrowse() {
    if (!currentSource()) return;
    resultCount.clear();
    listSource = currentSource();
    listKind = browseListKind(pending.browseKind);
    drawSearchingBanner();
    formChanged = false;
    const ListingRecord from = highlighted();
    listSource->start(&from, pending.browseKind);
    ring().fillFromStart(*listSource);
}

void SearchScreen::runFormSearch() {
    if (listSource == nullptr) return;
    resultCount.clear();
    drawSearchingBanner();
    formChanged = false;
    queryRecord = form().buildQuery();
    listKind = listSource == &tags() ? ListKind::Tagged : formSearchListKind(queryRecord);
    countAfterDrawing_ = true;
    services.addQuery(queryRecord);
    listSource->start(&queryRecord, SearchKind::Search);
    ring().fillFromStart(*listSource);
    ring().setHighlightLine(0);
}

void SearchScreen::redraw(std::uint32_t what) {
    if (what & RedrawListPage) drawListPage();
    if (what & RedrawFrames) redrawFrames();
}

bool runSearchScreen(ShellSession& session) {
    SearchScreen screen(session, screenServices());
    screen.run();
    return screen.noDatabaseFound;
}

}  // namespace vx
