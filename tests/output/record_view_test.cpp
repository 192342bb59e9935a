#include "output/record_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_fixture.h"
#include "support/test_listing.h"

namespace vx {
namespace {

// A business listing with its codes and year.
struct Listing : test::TestListing {
    Listing() {
        pubYearCode = "4";
        employeeCode = "3";
        sicCodes = "7216,5812";
    }
};

// A residential listing: no house number, suffix, codes or year.
Listing residential() {
    Listing l;
    l.name = "JONES MARY";
    l.houseNumber = 0;
    l.suffix = "";
    l.pubYearCode = "";
    l.employeeCode = "";
    l.sicCodes = "";
    return l;
}

Listing longest() {
    Listing l;
    l.name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
    l.houseNumber = 987654;
    l.street = "NORTH MARTIN LUTHER KING JR BLV";
    l.suffix = "STE 100";
    l.city = "NORTH SPRINGFLD";
    l.zip = "437041234";
    l.pubYearCode = "8";
    l.employeeCode = "9";
    l.sicCodes = "7216,5812,5813,5814,5815";
    return l;
}

struct ViewCase {
    const char* what;
    Listing listing;
    // Rows 1 to 8 of the panel, columns 2 to 38; the phone ends row 8.
    std::vector<std::string> rows;
};

const ViewCase kViewCases[] =
    {
        {"business listing",
         {},
         {"SMITH JOHN                           ", "123 MAIN ST APT 4                    ",
          "SPRINGFIELD, IL 62701                ", "                                     ",
          "                                     ", "SIC Code(s): 7216,5812               ",
          "Publication Date: 1994               ", "# of Employees: 100-499  217-555-1234"}},
        {"residential listing",
         residential(),
         {"JONES MARY                           ", "MAIN ST                              ",
          "SPRINGFIELD, IL 62701                ", "                                     ",
          "                                     ", "                                     ",
          "                                     ", "                         217-555-1234"}},
        // Code '0' is "no size given"; a year code that is not a digit has no year.
        {"employee code 0, year code X",
         [] {
    Listing l;
    l.employeeCode = "0";
    l.pubYearCode = "X";
    return l;
         }(),
         {"SMITH JOHN                           ", "123 MAIN ST APT 4                    ",
          "SPRINGFIELD, IL 62701                ", "                                     ",
          "                                     ", "SIC Code(s): 7216,5812               ",
          "                                     ", "                         217-555-1234"}},
        // The SIC field holds 23 characters; the house number is written
        // before the street and the line cut where the view ends.
        {"longest fields",
         longest(),
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234      ", "987654 NORTH MARTIN LUTHER KING JR BL",
          "NORTH SPRINGFLD, IL 437041234        ", "                                     ",
          "                                     ", "SIC Code(s): 7216,5812,5813,5814,581 ",
          "Publication Date: 1988               ", "# of Employees: Unknown  217-555-1234"}},
};

// The search screen's panel: 40 columns by 10 rows at column 40, row 1.
class RecordViewTest : public test::ScreenTest {
protected:
    static constexpr int kLeft = 40;
    static constexpr int kTop = 1;

    void SetUp() override {
        ScreenTest::SetUp();
        panel = std::make_unique<WindowSurface>(*screen, kLeft, kTop, 40, 10);
        panel->drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
    }

    std::string row(int y) const { return text(kLeft + 2, kTop + y, 37); }
    unsigned attributeAt(int x, int y) const { return ScreenTest::attributeAt(kLeft + x, kTop + y); }

    std::unique_ptr<WindowSurface> panel;
};

TEST_F(RecordViewTest, EveryRowCellByCell) {
    for (const ViewCase& c : kViewCases) {
        SCOPED_TRACE(c.what);
        drawRecordView(*panel, c.listing.record());
        for (int y = 1; y <= 8; ++y) {
            SCOPED_TRACE(y);
            EXPECT_EQ(row(y), c.rows[static_cast<std::size_t>(y - 1)]);
            for (int x = 2; x <= 38; ++x) {
                unsigned expected = y == 1 ? 0x0A : (y == 8 && x >= 27) ? 0x03 : 0x02;
                ASSERT_EQ(attributeAt(x, y), expected) << "column " << x;
            }
        }
        EXPECT_EQ(text(kLeft + 27, kTop + 8, 12), "217-555-1234");
        // The frame and the cell inside it are left alone.
        EXPECT_EQ(attributeAt(0, 4), 0x01u);
        EXPECT_EQ(attributeAt(1, 4), 0x01u);
        EXPECT_EQ(attributeAt(39, 8), 0x01u);
        EXPECT_EQ(text(kLeft, kTop + 9, 40), std::string(1, '\xBA') + std::string(38, '\xDC') + '\xBA');
    }
}

// The panel shows one listing after another and, between them, the update
// notice: whatever was there, the view leaves nothing of it behind.
TEST_F(RecordViewTest, DrawsOverWhatThePanelShowedBefore) {
    for (const ViewCase& c : kViewCases) {
        SCOPED_TRACE(c.what);
        panel->drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
        drawRecordView(*panel, c.listing.record());
        std::vector<std::string> alone;
        for (int y = 1; y <= 8; ++y) alone.push_back(row(y));

        panel->drawBox(attr::kFrame, 0, 0, kFullSize, kFullSize);
        for (int y = 2; y <= 7; ++y) panel->drawText("An updated version of this database!", 2, y, attr::kNotice);
        drawRecordView(*panel, longest().record());
        drawRecordView(*panel, c.listing.record());
        for (int y = 1; y <= 8; ++y) EXPECT_EQ(row(y), alone[static_cast<std::size_t>(y - 1)]) << y;
    }
}

}  // namespace
}  // namespace vx
