#include "shell/list_bottom_line.h"

#include "search/record_source.h"
#include "ui/attributes.h"

namespace vx {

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

std::int32_t bottomRow(const WindowSurface& list) { return static_cast<std::int32_t>(list.height()) - 1; }

}  // namespace

void ListBottomLine::draw(WindowSurface& list, ListKind kind, const PagePosition& position, bool damaged) {
    const std::string kindText = std::string(" ") + listKindName(kind) + " ";
    if (kKindColumn + static_cast<std::int32_t>(kindText.size()) < noticeColumn(list))
        list.drawText(kindText.c_str(), kKindColumn, bottomRow(list), attr::kHeading);
    drawnPosition_ = positionText(position, positionRoom(list));
    if (!drawnPosition_.empty()) {
        const std::string shown = " " + drawnPosition_ + " ";
        list.drawText(shown.c_str(), positionRoomEnd(list) - static_cast<std::int32_t>(shown.size()), bottomRow(list),
                      attr::kHeading);
    }
    if (damaged) list.drawText(damagedNotice().c_str(), noticeColumn(list), bottomRow(list), attr::kNotice);
}

bool ListBottomLine::isStale(const WindowSurface& list, const PagePosition& position) const {
    return positionText(position, positionRoom(list)) != drawnPosition_;
}

}  // namespace vx
