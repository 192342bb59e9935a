#include "ui/pick_list.h"

#include <string>
#include <utility>
#include <vector>

#include "base/strings.h"
#include "support/screen_fixture.h"
#include "ui/text_field.h"

namespace vx::test {
namespace {

// A table held in memory that filters as the look-up tables do.
class FakeTable : public PickEntries {
public:
    explicit FakeTable(std::vector<std::pair<std::string, std::string>> entries) : entries_(std::move(entries)) {}

    // The order of the table's entries is kept; how the look-up tables put
    // codes that begin with the pattern first is tested with them.
    std::uint32_t filter(std::string_view pattern) override {
        ++filterCalls;
        passed_.clear();
        for (std::uint32_t i = 0; i < entries_.size(); ++i)
            if (pattern.empty() || findNoCase(entries_[i].first, pattern) || findNoCase(entries_[i].second, pattern))
                passed_.push_back(i);
        lastPattern = pattern;
        return static_cast<std::uint32_t>(passed_.size());
    }
    std::uint32_t entryCount() const override { return static_cast<std::uint32_t>(entries_.size()); }
    std::string_view codeAt(std::uint32_t i) const override {
        return i < passed_.size() ? std::string_view(entries_[passed_[i]].first) : std::string_view();
    }
    std::string_view textAt(std::uint32_t i) const override {
        return i < passed_.size() ? std::string_view(entries_[passed_[i]].second) : std::string_view();
    }

    int filterCalls = 0;
    std::string lastPattern;

private:
    std::vector<std::pair<std::string, std::string>> entries_;
    std::vector<std::uint32_t> passed_;
};

FakeTable states() {
    return FakeTable({{"NY", "NEW YORK"}, {"NJ", "NEW JERSEY"}, {"CA", "CALIFORNIA"}, {"TX", "TEXAS"}});
}

// Entries numbered from 1: code C1 with text ENTRY 1, and so on.
FakeTable numbered(int count) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 1; i <= count; ++i) entries.emplace_back("C" + std::to_string(i), "ENTRY " + std::to_string(i));
    return FakeTable(std::move(entries));
}

// The pick window lies at column 3, row 5 of the screen: the filter field
// at column 5 of row 6, the list lines at column 5 of rows 8 to 18.
constexpr int kLineX = 5;
constexpr int kFirstLineY = 8;
constexpr int kListRows = 11;

class PickListTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        insertMode = true;
        // Something under the window, to see that it comes back.
        screen->drawText("under the pick list", 10, 10, 0x1E);
    }

    // The text of list row r (0 to 10), 70 characters.
    std::string listLine(int r) const { return text(kLineX, kFirstLineY + r, 70); }
    static std::string line(std::string_view code, std::string_view description) {
        std::string built(70, ' ');
        built.replace(0, code.size(), code);
        built.replace(7, description.size(), description);
        return built.substr(0, 70);
    }
    // The rows that show an entry, as their first 20 characters, trimmed.
    std::vector<std::string> shownCodes() const {
        std::vector<std::string> codes;
        for (int r = 0; r < kListRows; ++r) {
            std::string row = listLine(r);
            if (row.find_first_not_of(' ') == std::string::npos) continue;
            codes.push_back(row.substr(0, row.find(' ')));
        }
        return codes;
    }
    // The list row drawn highlighted; -1 when none.
    int highlightedRow() const {
        int found = -1;
        for (int r = 0; r < kListRows; ++r)
            if (attributeAt(kLineX, kFirstLineY + r) == 0x70) {
                EXPECT_EQ(found, -1) << "two rows highlighted";
                found = r;
            }
        return found;
    }
    // Runs the pick list; each time it waits for a key with none left, the
    // next step looks at the screen and pushes keys.
    std::string run(PickEntries& table, std::string_view startFilter, std::vector<std::function<void()>> steps) {
        std::size_t next = 0;
        console->whenWaiting([&](platform::HeadlessConsole&) {
            ASSERT_LT(next, steps.size()) << "the pick list waited once more than expected";
            steps[next++]();
        });
        std::string chosen = pickFromTable(*screen, table, "States", startFilter);
        EXPECT_EQ(next, steps.size()) << "the pick list closed early";
        console->whenWaiting(nullptr);
        return chosen;
    }
};

TEST_F(PickListTest, DrawsTheWindowTheFilterAndTheListAndPutsTheScreenBack) {
    const std::string before = [&] {
        std::string all;
        for (int y = 0; y < 25; ++y) all += console->rowText(y);
        return all;
    }();
    FakeTable table = states();
    std::string chosen = run(table, "", {[&] {
                                 // Frame of 74 x 15 at (3, 5) with the title on its top line and
                                 // the count on its bottom one, separator on its third row.
                                 EXPECT_EQ(text(3, 5, 74), "\xBA\xDF States " + std::string(63, '\xDF') + "\xBA");
                                 EXPECT_EQ(attributeAt(3, 5), 0x09u);
                                 EXPECT_EQ(text(3, 19, 74), "\xBA" + std::string(63, '\xDC') + " 4 of 4 \xDC\xBA");
                                 EXPECT_EQ(text(4, 7, 72), std::string(72, '\xC4'));
                                 EXPECT_EQ(attributeAt(4, 7), 0x0Bu);
                                 // The empty filter field is being edited: 40 cells of 0x70.
                                 EXPECT_EQ(text(5, 6, 40), std::string(40, ' '));
                                 EXPECT_EQ(attributeAt(5, 6), 0x70u);
                                 EXPECT_EQ(attributeAt(44, 6), 0x70u);
                                 EXPECT_EQ(attributeAt(45, 6), 0x09u);
                                 // Every entry, the first highlighted.
                                 EXPECT_EQ(listLine(0), line("NY", "NEW YORK"));
                                 EXPECT_EQ(listLine(3), line("TX", "TEXAS"));
                                 for (int x = kLineX; x < kLineX + 70; ++x) {
                                     EXPECT_EQ(attributeAt(x, kFirstLineY), 0x70u);
                                     EXPECT_EQ(attributeAt(x, kFirstLineY + 1), 0x03u);
                                 }
                                 // The rows below the list are blank in 0x0B over the whole inside.
                                 EXPECT_EQ(text(4, kFirstLineY + 4, 72), std::string(72, ' '));
                                 EXPECT_EQ(attributeAt(4, kFirstLineY + 4), 0x0Bu);
                                 EXPECT_EQ(attributeAt(75, kFirstLineY + 10), 0x0Bu);
                                 console->pushKey(key::kEscape);
                             }});
    EXPECT_EQ(chosen, "");
    std::string after;
    for (int y = 0; y < 25; ++y) after += console->rowText(y);
    EXPECT_EQ(after, before);
    EXPECT_EQ(attributeAt(10, 10), 0x1Eu);
}

TEST_F(PickListTest, NarrowsWithEveryKeyWidensWithBackspaceAndEnterChoosesAtOnce) {
    FakeTable table = states();
    std::string chosen =
        run(
            table, "",
            {
                [&] {
        EXPECT_EQ(shownCodes().size(), 4u);
        console->pushKeys({key::kDown, key::kDown});
        console->typeText("n");
                },
                [&] {
        // Letters are upper-cased; the list is narrowed before Enter
        // and the highlight goes back to its first line.
        EXPECT_EQ(text(5, 6, 1), "N");
        EXPECT_EQ(table.lastPattern, "N");
        EXPECT_EQ(shownCodes(), (std::vector<std::string>{"NY", "NJ", "CA"}));
        EXPECT_EQ(highlightedRow(), 0);
        console->typeText("ew j");
            },
            [&] {
        EXPECT_EQ(shownCodes(), (std::vector<std::string>{"NJ"}));
        console->typeText("x");
            },
            [&] {
        EXPECT_TRUE(shownCodes().empty()) << "NEW JX matches nothing";
        console->pushKeys({key::kBackspace, key::kBackspace, key::kBackspace});
        },
                [&] {
        EXPECT_EQ(text(5, 6, 4), "NEW ");
        EXPECT_EQ(shownCodes(), (std::vector<std::string>{"NY", "NJ"})) << "widened again";
        console->pushKeys({key::kDown, key::kEnter});
    },
        });
    EXPECT_EQ(chosen, "NJ");
    // Once at the start, then for each key that changed the text: not for
    // the typed blank nor the last Backspace, which only took trailing
    // blanks away.
    EXPECT_EQ(table.filterCalls, 8);
}

TEST_F(PickListTest, FrameShowsTheTitleAndHowManyEntriesAreListed) {
    FakeTable table = numbered(1234);
    std::string chosen = run(table, "",
                             {
                                 [&] {
        EXPECT_EQ(text(5, 5, 8), " States ");
        EXPECT_EQ(attributeAt(6, 5), 0x0Bu);
        const std::string all = " 1,234 of 1,234 ";
        EXPECT_EQ(text(75 - static_cast<int>(all.size()), 19, static_cast<int>(all.size())), all);
        EXPECT_EQ(text(75, 19, 2), "\xDC\xBA") << "the corner stays clear";
        console->typeText("ENTRY 123");
                                 },
                                 [&] {
        // ENTRY 123 and ENTRY 1230 to 1234; the longer count's cells
        // are frame again.
        EXPECT_EQ(text(55, 19, 20), std::string(8, '\xDC') + " 6 of 1,234 ");
        EXPECT_EQ(text(5, 5, 8), " States ");
        console->pushKey(key::kEscape);
                             },
    });
    EXPECT_EQ(chosen, "");
}

TEST_F(PickListTest, AStartingFilterIsAppliedBeforeTheFirstKey) {
    FakeTable table = states();
    std::string chosen = run(table, "N", {[&] {
                                 EXPECT_EQ(table.filterCalls, 1);
                                 EXPECT_EQ(text(5, 6, 2), "N ");
                                 // N is in the codes NY and NJ and in the text CALIFORNIA.
                                 EXPECT_EQ(shownCodes(), (std::vector<std::string>{"NY", "NJ", "CA"}));
                                 console->pushKeys({key::kDown, key::kEnter});
                             }});
    EXPECT_EQ(chosen, "NJ");
    EXPECT_EQ(table.filterCalls, 1);
}

TEST_F(PickListTest, NothingMatchingShowsAnEmptyListAndChoosesNothing) {
    for (KeyCode closing : {key::kEnter, key::kEscape}) {
        SCOPED_TRACE(closing);
        FakeTable table = states();
        std::string chosen = run(table, "ZZZ", {[&] {
                                     EXPECT_TRUE(shownCodes().empty());
                                     EXPECT_EQ(highlightedRow(), -1);
                                     console->pushKeys({key::kDown, key::kUp, key::kPageDown, closing});
                                 }});
        EXPECT_EQ(chosen, "");
    }
}

TEST_F(PickListTest, EscAfterMovingChoosesNothing) {
    FakeTable table = states();
    EXPECT_EQ(run(table, "", {[&] { console->pushKeys({key::kDown, key::kEscape}); }}), "");
}

TEST_F(PickListTest, PgDnShowsTheNextPageHighlightedAtItsTopAndPgUpReturns) {
    FakeTable table = numbered(30);
    std::vector<std::string> firstPage, secondPage, lastPage;
    for (int i = 1; i <= 11; ++i) firstPage.push_back("C" + std::to_string(i));
    for (int i = 12; i <= 22; ++i) secondPage.push_back("C" + std::to_string(i));
    for (int i = 23; i <= 30; ++i) lastPage.push_back("C" + std::to_string(i));

    std::string chosen =
        run(
            table, "",
            {
                [&] {
        EXPECT_EQ(shownCodes(), firstPage);
        console->pushKey(key::kPageDown);
                },
                [&] {
        EXPECT_EQ(shownCodes(), secondPage);
        EXPECT_EQ(highlightedRow(), 0);
        console->pushKey(key::kPageDown);
            },
            [&] {
        EXPECT_EQ(shownCodes(), lastPage);
        EXPECT_EQ(highlightedRow(), 0);
        console->pushKeys({key::kDown, key::kPageDown});  // no page after the last
            },
            [&] {
        EXPECT_EQ(shownCodes(), lastPage);
        EXPECT_EQ(highlightedRow(), 1);
        console->pushKeys({key::kPageUp, key::kPageUp});
        },
                [&] {
        EXPECT_EQ(shownCodes(), firstPage);
        EXPECT_EQ(highlightedRow(), 0);
        console->pushKeys({key::kPageDown, key::kEnter});
    },
        });
    EXPECT_EQ(chosen, "C12");
}

TEST_F(PickListTest, PgUpFromPartWayDownStopsAtTheTop) {
    FakeTable table = numbered(30);
    std::string chosen = run(table, "", {[&] {
                                 // Down 12 times scrolls the list by two entries.
                                 for (int i = 0; i < 12; ++i) console->pushKey(key::kDown);
                                 console->pushKey(key::kPageUp);
                                 console->pushKey(key::kEnter);
                             }});
    EXPECT_EQ(chosen, "C1");
}

TEST_F(PickListTest, DownScrollsOnTheLastRowAndStopsAtTheLastEntry) {
    FakeTable table = numbered(13);
    std::string chosen =
        run(
            table, "",
            {
                [&] {
        for (int i = 0; i < 10; ++i) console->pushKey(key::kDown);
                },
                [&] {
        EXPECT_EQ(highlightedRow(), 10);
        EXPECT_EQ(shownCodes().front(), "C1");
        console->pushKey(key::kDown);
            },
            [&] {
        // One entry further: the list scrolled by one.
        EXPECT_EQ(shownCodes().front(), "C2");
        EXPECT_EQ(shownCodes().back(), "C12");
        EXPECT_EQ(highlightedRow(), 10);
        console->pushKeys({key::kDown, key::kDown, key::kDown});
            },
            [&] {
        EXPECT_EQ(shownCodes().front(), "C3");
        EXPECT_EQ(shownCodes().back(), "C13");
        EXPECT_EQ(highlightedRow(), 10);
        // Up moves within the page until the top row, then scrolls.
        for (int i = 0; i < 11; ++i) console->pushKey(key::kUp);
        },
                [&] {
        EXPECT_EQ(shownCodes().front(), "C2");
        EXPECT_EQ(highlightedRow(), 0);
        console->pushKey(key::kEnter);
    },
        });
    EXPECT_EQ(chosen, "C2");
}

TEST_F(PickListTest, UpAtTheTopChangesNothing) {
    FakeTable table = states();
    EXPECT_EQ(run(table, "", {[&] { console->pushKeys({key::kUp, key::kEnter}); }}), "NY");
}

TEST_F(PickListTest, LongDescriptionsAreCutAt63AndLongCodesWrittenOver) {
    const std::string longText(80, 'D');
    FakeTable table({{"1234567", "SEVEN"}, {"1234567890", "AB"}, {"X", longText}, {std::string(75, 'K'), ""}});
    std::string chosen = run(table, "", {[&] {
                                 EXPECT_EQ(listLine(0), "1234567SEVEN" + std::string(58, ' '));
                                 // The description starts at the eighth column, over the code's end.
                                 EXPECT_EQ(listLine(1), "1234567AB0" + std::string(60, ' '));
                                 EXPECT_EQ(listLine(2), "X      " + std::string(63, 'D'));
                                 // The frame after the line is untouched.
                                 EXPECT_EQ(text(75, kFirstLineY + 2, 2), " \xBA");
                                 EXPECT_EQ(listLine(3), std::string(70, 'K'));
                                 EXPECT_EQ(text(75, kFirstLineY + 3, 2), " \xBA");
                                 console->pushKeys({key::kDown, key::kEnter});
                             }});
    EXPECT_EQ(chosen, "1234567890");
}

TEST_F(PickListTest, EditingKeysStayInTheFilter) {
    FakeTable table = states();
    std::string chosen = run(table, "TEXAS",
                             {[&] {
        // Backspace four times, then home and delete: "T" then "".
        console->pushKeys(
            {key::kBackspace, key::kBackspace, key::kBackspace, key::kBackspace, key::kHome, key::kDelete});
                              },
                              [&] {
        EXPECT_EQ(shownCodes().size(), 4u);
        console->pushKeys({key::kDown, key::kDown, key::kEnter});
                             }});
    EXPECT_EQ(chosen, "CA");
}

}  // namespace
}  // namespace vx::test
