#include "shell/list_footer.h"

#include "base/number_text.h"
#include "search/sounds/sounds_like_name.h"

namespace vx {
namespace {

using NumberText = std::string (*)(std::uint64_t);

std::string countPart(const PagePosition& position, NumberText number) {
    switch (position.count) {
    case CountState::Done: return " of " + number(position.known);
    case CountState::Running:
    case CountState::Unfinished:
        // Only what is known to be there: at least this many.
        return position.known > 0 ? " of " + number(position.known) + "+" : std::string();
    case CountState::None: break;
    }
    return {};
}

std::string pagePart(const PagePosition& position, NumberText number) {
    if (position.first == position.last) return number(position.first);
    return number(position.first) + "-" + number(position.last);
}

}  // namespace

const char* listKindName(ListKind kind) {
    switch (kind) {
    case ListKind::Search: return "Search";
    case ListKind::SoundsLike: return "Sounds like";
    case ListKind::Tagged: return "Tagged";
    case ListKind::StreetBrowse: return "Street browse";
    case ListKind::NameBrowse: return "Name browse";
    case ListKind::TelephoneBrowse: return "Telephone browse";
    }
    return "";
}

ListKind browseListKind(SearchKind kind) {
    switch (kind) {
    case SearchKind::BrowseFromName: return ListKind::NameBrowse;
    case SearchKind::BrowsePhone: return ListKind::TelephoneBrowse;
    case SearchKind::BrowseStreet: return ListKind::StreetBrowse;
    case SearchKind::Search:
    case SearchKind::SearchNamesOnly: break;
    }
    return ListKind::Search;
}

ListKind formSearchListKind(const ListingRecord& query) {
    return isSoundsLikeQuery(query) ? ListKind::SoundsLike : ListKind::Search;
}

bool listHasCount(ListKind kind) {
    return kind == ListKind::Search || kind == ListKind::SoundsLike || kind == ListKind::Tagged;
}

std::string positionText(const PagePosition& position, std::size_t room) {
    if (position.first == 0) return {};
    const std::string candidates[] = {
        pagePart(position, groupedNumber) + countPart(position, groupedNumber),
        pagePart(position, groupedNumber) + countPart(position, shortNumber),
        pagePart(position, shortNumber) + countPart(position, shortNumber),
    };
    for (const std::string& text : candidates)
        if (text.size() <= room) return text;
    return {};
}

}  // namespace vx
