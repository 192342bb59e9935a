/*
 * Checks the texts of the list's bottom line: the position with its total, the name of the list's
 * kind, and which kinds have a count. The functions are called directly with plain values, so no
 * screen or database is needed.
 */
#include "shell/list_footer.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

TEST(ListFooter, PositionTexts) {
    struct Case {
        PagePosition position;
        std::size_t room;
        const char* text;
    };
    // The room is the longest text allowed, inclusive: "1369-1380 of 1380" has 17 characters, so
    // it fits 17 and becomes empty at 16. Shortened numbers are cut, not rounded: 1,380,000
    // becomes 1.3M and 149,999,989 becomes 149.9M. A plus marks a total that is not final, and a
    // running count of 0 shows no total.
    const Case cases[] = {
        {{37, 48, CountState::Done, 1380}, 23, "37-48 of 1,380"},
        {{1, 1, CountState::Done, 1}, 23, "1 of 1"},
        {{37, 48, CountState::Running, 500}, 23, "37-48 of 500+"},
        {{37, 48, CountState::Running, 0}, 23, "37-48"},  // nothing known yet
        {{37, 48, CountState::Unfinished, 1200}, 23, "37-48 of 1,200+"},
        {{37, 48, CountState::None, 0}, 23, "37-48"},  // a browse
        {{0, 0, CountState::Done, 0}, 23, ""},         // an empty page
        // Too long for the room: the total is shortened first, then all.
        {{10001, 10012, CountState::Done, 1380000}, 23, "10,001-10,012 of 1.3M"},
        {{149999989, 150000000, CountState::Done, 150000000}, 23, "149.9M-150.0M of 150.0M"},
        {{149999989, 150000000, CountState::Done, 150000000}, 39, "149,999,989-150,000,000 of 150,000,000"},
        {{149999989, 150000000, CountState::Done, 150000000}, 22, ""},
        {{1369, 1380, CountState::Done, 1380}, 17, "1369-1380 of 1380"},
        {{1369, 1380, CountState::Done, 1380}, 16, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(positionText(c.position, c.room), c.text);
    }
}

TEST(ListFooter, AFormSearchIsNamedByWhatItsQueryAsks) {
    ListingRecord query;
    query.clear();
    setField(query.name, "SMITH");
    EXPECT_EQ(formSearchListKind(query), ListKind::Search);
    // A leading tilde in the name is what turns the search into a sounds-like one.
    setField(query.name, "~SMITH");
    EXPECT_EQ(formSearchListKind(query), ListKind::SoundsLike);
    query.clear();
    EXPECT_EQ(formSearchListKind(query), ListKind::Search) << "an empty name";
}

TEST(ListFooter, KindsAndWhichHaveACount) {
    EXPECT_STREQ(listKindName(browseListKind(SearchKind::BrowseStreet)), "Street browse");
    EXPECT_STREQ(listKindName(browseListKind(SearchKind::BrowseFromName)), "Name browse");
    EXPECT_STREQ(listKindName(browseListKind(SearchKind::BrowsePhone)), "Telephone browse");
    EXPECT_STREQ(listKindName(ListKind::SoundsLike), "Sounds like");
    EXPECT_TRUE(listHasCount(ListKind::Search));
    EXPECT_TRUE(listHasCount(ListKind::SoundsLike));
    EXPECT_TRUE(listHasCount(ListKind::Tagged));
    // The browses have no count, which is why their position text above ends without a total.
    EXPECT_FALSE(listHasCount(ListKind::StreetBrowse));
    EXPECT_FALSE(listHasCount(ListKind::NameBrowse));
    EXPECT_FALSE(listHasCount(ListKind::TelephoneBrowse));
}

}  // namespace
}  // namespace vx::test
