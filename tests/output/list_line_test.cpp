#include "output/list_line.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_fixture.h"
#include "support/test_listing.h"

namespace vx {
namespace {

using Listing = test::TestListing;

Listing withoutNumberOrSuffix() {
    Listing l;
    l.houseNumber = 0;
    l.suffix = "";
    return l;
}
Listing withNumberOnly() {
    Listing l;
    l.suffix = "";
    return l;
}
Listing withSuffixOnly() {
    Listing l;
    l.houseNumber = 0;
    return l;
}
Listing withoutStreet() {
    Listing l;
    l.houseNumber = 0;
    l.street = "";
    l.suffix = "";
    return l;
}
// Every field at its longest: name 31, street 31, a six-digit house
// number, city 15 and a ZIP+4.
Listing longest() {
    Listing l;
    l.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
    l.houseNumber = 987654;
    l.street = "NORTH MARTIN LUTHER KING JR BLV";
    l.suffix = "STE 100";
    l.city = "NORTH SPRINGFLD";
    l.state = "OH";
    l.zip = "437041234";
    return l;
}

struct LineCase {
    const char* what;
    Listing listing;
    int mode;
    // Columns 1 to 78 of the list window's row: marker, name, address and
    // place, phone.
    const char* line;
    // How many cells from column 2 on are in the name's colour.
    int nameCells;
};

const LineCase kLineCases[] = {
    {"full listing", {}, 0, " SMITH JOHN 123 MAIN ST APT 4             SPRINGFIELD   IL  62701 217-555-1234", 10},
    {"full listing", {}, 1, " SMITH JOHN                               SPRINGFIELD   IL  62701 217-555-1234", 40},
    {"full listing", {}, 2, " SMITH JOHN 123 MAIN ST APT 4                    SPRINGFIELD   IL 217-555-1234", 10},
    {"full listing", {}, 3, " SMITH JOHN 123 MAIN ST APT 4,SPRINGFIELD,IL 62701                217-555-1234", 10},
    {"full listing", {}, 4, " SMITH JOHN 123 MAIN ST APT 4  SPRINGFIELD  IL  62701             217-555-1234", 10},
    {"no house number, no suffix", withoutNumberOrSuffix(), 0,
     " SMITH JOHN MAIN ST                       SPRINGFIELD   IL  62701 217-555-1234", 10},
    {"no house number, no suffix", withoutNumberOrSuffix(), 2,
     " SMITH JOHN MAIN ST                              SPRINGFIELD   IL 217-555-1234", 10},
    {"no house number, no suffix", withoutNumberOrSuffix(), 3,
     " SMITH JOHN MAIN ST,SPRINGFIELD,IL 62701                          217-555-1234", 10},
    {"no house number, no suffix", withoutNumberOrSuffix(), 4,
     " SMITH JOHN MAIN ST  SPRINGFIELD  IL  62701                       217-555-1234", 10},
    {"house number only", withNumberOnly(), 3,
     " SMITH JOHN 123 MAIN ST,SPRINGFIELD,IL 62701                      217-555-1234", 10},
    {"house number only", withNumberOnly(), 4,
     " SMITH JOHN 123 MAIN ST  SPRINGFIELD  IL  62701                   217-555-1234", 10},
    {"suffix only", withSuffixOnly(), 0,
     " SMITH JOHN MAIN ST APT 4                 SPRINGFIELD   IL  62701 217-555-1234", 10},
    {"suffix only", withSuffixOnly(), 3,
     " SMITH JOHN MAIN ST APT 4,SPRINGFIELD,IL 62701                    217-555-1234", 10},
    {"suffix only", withSuffixOnly(), 4,
     " SMITH JOHN MAIN ST APT 4  SPRINGFIELD  IL  62701                 217-555-1234", 10},
    {"no street", withoutStreet(), 0, " SMITH JOHN                               SPRINGFIELD   IL  62701 217-555-1234",
     10},
    {"no street", withoutStreet(), 3, " SMITH JOHN ,SPRINGFIELD,IL 62701                                 217-555-1234",
     10},
    {"no street", withoutStreet(), 4, " SMITH JOHN SPRINGFIELD  IL  62701                                217-555-1234",
     10},
    // The address is cut where its field ends, the city at 13, the zip at 6.
    {"longest fields", longest(), 0, " ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 987654 N NORTH SPRINGF OH 437041 217-555-1234",
     31},
    {"longest fields", longest(), 1, " ABCDEFGHIJKLMNOPQRSTUVWXYZ01234          NORTH SPRINGF OH 437041 217-555-1234",
     40},
    {"longest fields", longest(), 2, " ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 987654 NORTH MA NORTH SPRINGF OH 217-555-1234",
     31},
    {"longest fields", longest(), 3, " ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 987654 NORTH MARTIN LUTHER KING  217-555-1234",
     31},
    {"longest fields", longest(), 4, " ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 987654 NORTH MARTIN LUTHER KING  217-555-1234",
     31},
    // Only an altered settings file gives such a mode.
    {"unknown mode", {}, 5, "                                                                  217-555-1234", 0},
    {"unknown mode", {}, -1, "                                                                  217-555-1234", 0},
};

// The list window of a 25-row screen: 80 columns from row 11.
class ListLineTest : public test::ScreenTest {
protected:
    static constexpr int kListTop = 11;
    static constexpr int kRow = 3;  // the list's third line

    void SetUp() override {
        ScreenTest::SetUp();
        list = std::make_unique<WindowSurface>(*screen, 0, kListTop, 80, 14);
        list->drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    }

    std::string drawnLine() const { return text(1, kListTop + kRow, 78); }
    // One letter per cell of columns 1 to 78, the attribute's high and low
    // digits packed: 'C' is 0x0C, 'A' 0x0A, '2' 0x02, '3' 0x03, '7' 0x70.
    std::string drawnAttributes() const {
        std::string attributes;
        for (int x = 1; x <= 78; ++x) {
            unsigned a = attributeAt(x, kListTop + kRow);
            attributes += a == 0x70 ? '7' : "0123456789ABCDEF"[a & 0x0F];
        }
        return attributes;
    }

    std::unique_ptr<WindowSurface> list;
};

// Marker, name, address and place, phone.
std::string expectedAttributes(int nameCells) {
    std::string attributes = "C";
    attributes += std::string(static_cast<std::size_t>(nameCells), 'A');
    attributes += std::string(static_cast<std::size_t>(64 - nameCells), '2');
    attributes += std::string(13, '3');
    return attributes;
}

TEST_F(ListLineTest, EveryModeLaysOutTheLineCellByCell) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(c.mode));
        ASSERT_EQ(std::string(c.line).size(), 78u);
        drawListLine(*list, kRow, c.listing.record(), c.mode, false, false);
        EXPECT_EQ(drawnLine(), c.line);
        EXPECT_EQ(drawnAttributes(), expectedAttributes(c.nameCells));
        // The frame on either side stays.
        EXPECT_EQ(text(0, kListTop + kRow, 1), "\xBA");
        EXPECT_EQ(text(79, kListTop + kRow, 1), "\xBA");
    }
}

// A wider list gives its extra columns to the name and address: the place
// group and the phone keep their places at the right edge, and what was
// cut at 80 columns gets the room.
TEST_F(ListLineTest, AWiderListWidensTheNameAndAddress) {
    constexpr int kWidth = 120;
    useConsole(25, false, kWidth);
    WindowSurface wide(*screen, 0, kListTop, kWidth, 14);
    wide.drawBox(attr::kFocusFrame, 0, 0, kFullSize, kFullSize);
    struct WideCase {
        int mode;
        const char* start;  // columns 1 on, up to the place or phone
        const char* end;    // the last columns before the frame
    };
    const WideCase cases[] = {
        {0, " ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 987654 NORTH MARTIN LUTHER KING JR BLV STE 100 ",
         " NORTH SPRINGF OH 437041 217-555-1234"},
        {1, " ABCDEFGHIJKLMNOPQRSTUVWXYZ01234  ", " NORTH SPRINGF OH 437041 217-555-1234"},
        {2, " ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 987654 NORTH MARTIN LUTHER KING JR BLV STE 100 ",
         " NORTH SPRINGF OH 217-555-1234"},
        {3, " ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 987654 NORTH MARTIN LUTHER KING JR BLV STE 100,NORTH SPRINGFLD,OH",
         " 217-555-1234"},
    };
    for (const WideCase& c : cases) {
        SCOPED_TRACE(c.mode);
        drawListLine(wide, kRow, longest().record(), c.mode, false, false);
        const std::string line = text(1, kListTop + kRow, kWidth - 2);
        EXPECT_EQ(line.substr(0, std::string(c.start).size()), c.start);
        EXPECT_EQ(line.substr(line.size() - std::string(c.end).size()), c.end);
        EXPECT_EQ(text(kWidth - 1, kListTop + kRow, 1), "\xBA");
        EXPECT_EQ(attributeAt(kWidth - 2, kListTop + kRow), attr::kListPhone);
    }
}

TEST_F(ListLineTest, ATaggedListingShowsTheMarker) {
    drawListLine(*list, kRow, Listing{}.record(), 0, true, false);
    EXPECT_EQ(drawnLine()[0], '\x10');
    EXPECT_EQ(attributeAt(1, kListTop + kRow), 0x0Cu);
    drawListLine(*list, kRow, Listing{}.record(), 0, false, false);
    EXPECT_EQ(drawnLine()[0], ' ');
}

TEST_F(ListLineTest, AHighlightedLineIsAllInTheHighlightColour) {
    for (int mode : {0, 1, 2, 3, 4, 7}) {
        SCOPED_TRACE(mode);
        for (bool tagged : {false, true}) {
            drawListLine(*list, kRow, longest().record(), mode, tagged, true);
            EXPECT_EQ(drawnAttributes(), std::string(78, '7'));
            EXPECT_EQ(drawnLine()[0], tagged ? '\x10' : ' ');
        }
    }
}

// Lines are drawn over one another as the list scrolls: a short listing on
// a row that held a long one must leave nothing of it behind.
TEST_F(ListLineTest, AShortLineCoversALongOneCompletely) {
    for (int mode = 0; mode < kDisplayModeCount; ++mode) {
        SCOPED_TRACE(mode);
        drawListLine(*list, kRow, Listing{}.record(), mode, false, false);
        const std::string alone = drawnLine();
        drawListLine(*list, kRow, longest().record(), mode, true, true);
        drawListLine(*list, kRow, Listing{}.record(), mode, false, false);
        EXPECT_EQ(drawnLine(), alone);
    }
}

TEST(DisplayMode, StepsThroughTheFiveModesAndWraps) {
    EXPECT_EQ(nextDisplayMode(0), 1);
    EXPECT_EQ(nextDisplayMode(3), 4);
    EXPECT_EQ(nextDisplayMode(4), 0);
    // Out of range, from an altered settings file.
    EXPECT_EQ(nextDisplayMode(7), 3);
    EXPECT_EQ(nextDisplayMode(-3), 3);
    EXPECT_EQ(nextDisplayMode(2147483647), 3);
}

}  // namespace
}  // namespace vx
