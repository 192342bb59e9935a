#include "shell/search_screen_view.h"

#include "output/list_line.h"
#include "output/record_view.h"
#include "shell/main_screen.h"

namespace vx {

namespace {

constexpr Attribute kSourceName = 0x0F;
constexpr const char* kSearchingBanner = "-= Searching =-";
constexpr std::int32_t kBannerColumn = 33;
constexpr const char* kNoMatches = "-= No matching records found =-";

}  // namespace

SearchScreenView::SearchScreenView(ShellSession& session, const SearchFocus& focus, const ListedSearch& listed)
    : session_(session), focus_(focus), listed_(listed) {}

void SearchScreenView::drawTitle() { screen().drawText(titleLine(screen().width()).c_str(), 0, 0, attr::kTitle); }

void SearchScreenView::drawSourceName() {
    const std::string shown = sourceName_.substr(0, screen().width());
    screen().drawText(shown.c_str(), static_cast<std::int32_t>((screen().width() - shown.size()) / 2), 0, kSourceName);
}

void SearchScreenView::redrawWholeScreen() {
    drawTitle();
    if (!session_.currentSource) return;  // the selection that comes next draws the rest
    drawSourceName();
    formWindow().drawBox(formFrameAttribute(), 0, 0, kFullSize, kFullSize);
    form().drawAllRows();
    panelWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    if (listed_.source() != nullptr) {
        drawListPage();
    } else {
        listWindow().drawBox(listFrameAttribute(), 0, 0, kFullSize, kFullSize);
    }
}

void SearchScreenView::clearForSelection() {
    drawTitle();
    if (focus_.inForm()) {
        form().drawRowPlain(form().currentRow());
        formWindow().drawFrame(attr::kFrame, 0, 0, kFullSize, kFullSize);
    }
    listWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    panelWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
}

void SearchScreenView::drawForNewDatabase() {
    drawSourceName();
    formWindow().drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    listWindow().drawFrame(attr::kFrame, 0, 0, kFullSize, kFullSize);
    form().drawAllRows();
}

Attribute SearchScreenView::formFrameAttribute() const { return focus_.inForm() ? attr::kFocusFrame : attr::kFrame; }

Attribute SearchScreenView::listFrameAttribute() const { return focus_.inList() ? attr::kFocusFrame : attr::kFrame; }

void SearchScreenView::unhighlight() {
    if (focus_.inForm()) {
        form().drawRowPlain(form().currentRow());
        formWindow().drawFrame(attr::kFrame, 0, 0, kFullSize, kFullSize);
    } else {
        drawListFrame(attr::kFrame);
    }
}

void SearchScreenView::redrawFrames() {
    formWindow().drawFrame(formFrameAttribute(), 0, 0, kFullSize, kFullSize);
    drawListFrame(listFrameAttribute());
}

void SearchScreenView::dropHighlight() {
    if (listed_.hasLines()) drawListLine(ring().highlightLine(), false);
    panelWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
}

void SearchScreenView::drawListFrame(Attribute attribute) {
    listWindow().drawFrame(attribute, 0, 0, kFullSize, kFullSize);
    drawBottomLine();
}

void SearchScreenView::drawListLine(std::uint32_t line, bool highlighted) {
    const ListingRecord& listing = ring().line(line);
    vx::drawListLine(listWindow(), static_cast<std::int32_t>(line + 1), listing, session_.listDisplayMode,
                     session_.tags->contains(listing), highlighted);
}

void SearchScreenView::drawHighlight() {
    ResultRing& list = ring();
    if (list.shownLines() == 0) return;
    list.clampHighlight();
    list.takeHighlightSlot();
    drawListLine(list.highlightLine(), true);
    drawRecordView(panelWindow(), list.highlighted());
}

void SearchScreenView::drawListPage() {
    listWindow().drawBox(listFrameAttribute(), 0, 0, kFullSize, kFullSize);
    ResultRing& list = ring();
    for (std::uint32_t line = 0; line < list.shownLines(); ++line) drawListLine(line, false);
    if (list.noMatches()) {
        panelWindow().drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
        listWindow().drawText(kNoMatches, 2, 1, attr::kListName);
    }
    drawBottomLine();
}

void SearchScreenView::drawSearchingBanner() {
    listWindow().drawBox(listFrameAttribute(), 0, 0, kFullSize, kFullSize);
    screen().setCursorShape(CursorShape::Hidden);
    listWindow().drawText(kSearchingBanner, kBannerColumn, 0, attr::kBusy);
}

void SearchScreenView::drawBottomLine() {
    if (listed_.source() == nullptr) {
        bottomLine_.forget();
        return;
    }
    bottomLine_.draw(listWindow(), listed_.kind(), pagePosition(), listed_.source()->metDamage());
}

void SearchScreenView::followCount() {
    if (listed_.source() == nullptr || listed_.count().state() == CountState::None) return;
    if (!bottomLine_.isStale(listWindow(), pagePosition())) return;
    drawListFrame(listFrameAttribute());
}

PagePosition SearchScreenView::pagePosition() const {
    const ResultRing& list = *session_.ring;
    PagePosition position;
    position.first = list.pageFirst();
    position.last = list.pageLast();
    if (!listHasCount(listed_.kind())) return position;
    if (listed_.kind() == ListKind::Tagged) {
        position.count = CountState::Done;
        position.known = session_.tags->count();
    } else {
        position.count = listed_.count().state();
        position.known = listed_.count().known();
    }
    return position;
}

}  // namespace vx
