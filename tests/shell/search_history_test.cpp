#include "shell/search_history.h"

#include <array>
#include <string>
#include <vector>

#include "search/query/search_form.h"
#include "shell/history_recall.h"
#include "support/screen_fixture.h"
#include "ui/choice_field.h"
#include "ui/text_field.h"

namespace vx::test {
namespace {

ListingRecord queryNamed(std::string_view name, LimitChoice limit = LimitChoice::All) {
    return buildQuery({.name = std::string(name), .limit = limit});
}

std::vector<std::string> namesOf(const SearchHistory& history) {
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < history.count(); ++i) names.emplace_back(history.entry(i).name);
    return names;
}

TEST(SearchHistory, KeepsTheLast30DifferentQueriesOldestFirst) {
    SearchHistory history;
    for (int i = 1; i <= 31; ++i) history.addQuery(queryNamed("Q" + std::to_string(i)));
    ASSERT_EQ(history.count(), 30u);
    EXPECT_STREQ(history.entry(0).name, "Q2");
    EXPECT_STREQ(history.entry(29).name, "Q31");
}

TEST(SearchHistory, ARepeatedQueryMovesToTheNewestPlace) {
    SearchHistory history;
    for (const char* name : {"A", "B", "C"}) history.addQuery(queryNamed(name));
    history.addQuery(queryNamed("A"));
    EXPECT_EQ(namesOf(history), (std::vector<std::string>{"B", "C", "A"}));
    history.addQuery(queryNamed("A"));
    EXPECT_EQ(namesOf(history), (std::vector<std::string>{"B", "C", "A"}));

    // Equal means all 175 bytes: a different Limit is another query.
    history.addQuery(queryNamed("A", LimitChoice::Business));
    EXPECT_EQ(namesOf(history), (std::vector<std::string>{"B", "C", "A", "A"}));

    // A full history that searches an entry again does not lose its oldest.
    SearchHistory full;
    for (int i = 1; i <= 30; ++i) full.addQuery(queryNamed("Q" + std::to_string(i)));
    full.addQuery(queryNamed("Q10"));
    ASSERT_EQ(full.count(), 30u);
    EXPECT_STREQ(full.entry(0).name, "Q1");
    EXPECT_STREQ(full.entry(29).name, "Q10");
}

TEST(SearchHistory, OlderStartsAtTheNewestNewerAtTheOldestAndBothWrap) {
    SearchHistory history;
    EXPECT_EQ(history.older(), nullptr);
    EXPECT_EQ(history.newer(), nullptr);
    for (const char* name : {"A", "B", "C"}) history.addQuery(queryNamed(name));

    std::string walk;
    for (int i = 0; i < 4; ++i) walk += history.older()->name;
    EXPECT_EQ(walk, "CBAC");
    walk.clear();
    for (int i = 0; i < 4; ++i) walk += history.newer()->name;
    EXPECT_EQ(walk, "ABCA");

    // A new search starts the walk afresh.
    history.addQuery(queryNamed("D"));
    EXPECT_EQ(history.browsePos(), -1);
    EXPECT_STREQ(history.newer()->name, "A");
    history.addQuery(queryNamed("E"));
    EXPECT_STREQ(history.older()->name, "E");
}

// The search form's eight fields on the headless console, in row order.
class RecallTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        for (std::size_t i = 0; i < kFormRowCount; ++i) {
            auto window = std::make_unique<WindowSurface>(*screen, 11, static_cast<std::int32_t>(2 + i), 28, 1);
            if (static_cast<FormRow>(i) == FormRow::Limit) {
                static const char* const kChoices[] = {"All", "Business", "Residential"};
                owned[i] = std::make_unique<ChoiceField>(std::move(window), 0x03, 0x70, kChoices, 0);
            } else {
                TextField::Options options;
                options.maxLength = 40;
                options.upperCase = true;
                owned[i] = std::make_unique<TextField>(std::move(window), options);
            }
            fields[i] = owned[i].get();
        }
    }
    Field& field(FormRow row) { return *fields[static_cast<std::size_t>(row)]; }
    std::string limitShown() const { return text(11, 2 + static_cast<int>(FormRow::Limit), 11); }

    std::array<std::unique_ptr<Field>, kFormRowCount> owned;
    std::array<Field*, kFormRowCount> fields{};
    SearchHistory history;
};

TEST_F(RecallTest, LineRecallPassesOverEntriesEqualToTheField) {
    history.addQuery(queryNamed("A"));
    history.addQuery(queryNamed("B"));
    field(FormRow::Name).setText("B");
    recallLine(history, FormRow::Name, field(FormRow::Name), RecallDirection::Older);
    EXPECT_EQ(field(FormRow::Name).getText(), "A");
    EXPECT_EQ(text(11, 2, 3), "A  ");
    recallLine(history, FormRow::Name, field(FormRow::Name), RecallDirection::Older);
    EXPECT_EQ(field(FormRow::Name).getText(), "B");
    // Newer goes on from where the walk stands (B, the newest): the oldest.
    recallLine(history, FormRow::Name, field(FormRow::Name), RecallDirection::Newer);
    EXPECT_EQ(field(FormRow::Name).getText(), "A");
}

TEST_F(RecallTest, LineRecallGivesUpAfter50Steps) {
    for (const char* city : {"X", "Y", "Z"}) history.addQuery(buildQuery({.name = "SAME", .city = city}));
    field(FormRow::Name).setText("SAME");
    recallLine(history, FormRow::Name, field(FormRow::Name), RecallDirection::Older);
    EXPECT_EQ(field(FormRow::Name).getText(), "SAME");
    // 50 steps back from the newest of three: 2, 1, 0, 2, ... ends on 1.
    EXPECT_EQ(history.browsePos(), 1);

    // The Limit row has no value to recall: 50 steps and no change.
    recallLine(history, FormRow::Limit, field(FormRow::Limit), RecallDirection::Newer);
    EXPECT_EQ(history.browsePos(), (1 + 50) % 3);
    EXPECT_EQ(field(FormRow::Limit).getText(), "0");

    // A differing entry within the 50 steps is reached, round the end of
    // the history if need be.
    SearchHistory many;
    many.addQuery(queryNamed("OTHER"));
    for (int i = 0; i < 29; ++i) many.addQuery(buildQuery({.name = "SAME", .zip = std::to_string(i)}));
    recallLine(many, FormRow::Name, field(FormRow::Name), RecallDirection::Newer);
    EXPECT_EQ(field(FormRow::Name).getText(), "OTHER");  // the oldest, first step
    field(FormRow::Name).setText("SAME");
    recallLine(many, FormRow::Name, field(FormRow::Name), RecallDirection::Newer);
    EXPECT_EQ(field(FormRow::Name).getText(), "OTHER");  // 30 steps on: wrapped round to it
}

TEST_F(RecallTest, LineRecallOnAnEmptyHistoryDoesNothing) {
    field(FormRow::City).setText("ALBANY");
    recallLine(history, FormRow::City, field(FormRow::City), RecallDirection::Older);
    EXPECT_EQ(field(FormRow::City).getText(), "ALBANY");
    EXPECT_EQ(history.browsePos(), -1);
}

TEST_F(RecallTest, EachRowRecallsItsOwnValue) {
    history.addQuery(buildQuery({.name = "SMITH J",
                                 .city = "ALBANY",
                                 .state = "NY",
                                 .address = "123 MAIN ST,APT 4",
                                 .zip = "12207",
                                 .phone = "518555",
                                 .sic = "5812"}));
    struct Case {
        FormRow row;
        const char* value;
    };
    const Case cases[] = {{FormRow::Name, "SMITH J"}, {FormRow::City, "ALBANY"},
                          {FormRow::State, "NY"},     {FormRow::Address, "123 MAIN ST,APT 4"},
                          {FormRow::Zip, "12207"},    {FormRow::Phone, "518555"},
                          {FormRow::Sic, "5812"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        recallLine(history, c.row, field(c.row), RecallDirection::Older);
        EXPECT_EQ(field(c.row).getText(), c.value);
    }
}

TEST_F(RecallTest, WholeQueryRecallSetsEveryRowAndTheLimitChoice) {
    history.addQuery(buildQuery({.name = "FIRST", .limit = LimitChoice::Residential}));
    history.addQuery(buildQuery({.name = "ACME",
                                 .city = "TROY",
                                 .state = "NY",
                                 .address = "9 ELM",
                                 .zip = "12180",
                                 .phone = "518",
                                 .limit = LimitChoice::Business,
                                 .sic = "58"}));
    field(FormRow::Zip).setText("99999");

    recallQuery(history, fields, RecallDirection::Older);
    EXPECT_EQ(field(FormRow::Name).getText(), "ACME");
    EXPECT_EQ(field(FormRow::City).getText(), "TROY");
    EXPECT_EQ(field(FormRow::State).getText(), "NY");
    EXPECT_EQ(field(FormRow::Address).getText(), "9 ELM");
    EXPECT_EQ(field(FormRow::Zip).getText(), "12180");
    EXPECT_EQ(field(FormRow::Phone).getText(), "518");
    EXPECT_EQ(field(FormRow::Sic).getText(), "58");
    EXPECT_EQ(field(FormRow::Limit).getText(), "1");
    EXPECT_EQ(limitShown(), "Business   ");

    // Rows the entry leaves empty are emptied.
    recallQuery(history, fields, RecallDirection::Older);
    EXPECT_EQ(field(FormRow::Name).getText(), "FIRST");
    EXPECT_EQ(field(FormRow::City).getText(), "");
    EXPECT_EQ(field(FormRow::Zip).getText(), "");
    EXPECT_EQ(field(FormRow::Limit).getText(), "2");

    // An entry of "All" selects All.
    history.addQuery(queryNamed("ALL"));
    recallQuery(history, fields, RecallDirection::Older);
    EXPECT_EQ(field(FormRow::Limit).getText(), "0");
    EXPECT_EQ(limitShown().substr(0, 3), "All");
}

TEST_F(RecallTest, AnUnknownListingCodeLeavesTheLimitAsItIs) {
    ListingRecord odd = queryNamed("ODD");
    odd.listingCode[0] = 'X';
    history.addQuery(odd);
    field(FormRow::Limit).setText("2");
    recallQuery(history, fields, RecallDirection::Newer);
    EXPECT_EQ(field(FormRow::Name).getText(), "ODD");
    EXPECT_EQ(field(FormRow::Limit).getText(), "2");
}

TEST_F(RecallTest, WholeQueryRecallOnAnEmptyHistoryDoesNothing) {
    field(FormRow::Name).setText("KEPT");
    recallQuery(history, fields, RecallDirection::Newer);
    EXPECT_EQ(field(FormRow::Name).getText(), "KEPT");
}

TEST(ProgramHistory, IsEmptiedAtStartAndReleasedOnTheWayOut) {
    resetSearchHistory();
    searchHistory().addQuery(queryNamed("A"));
    EXPECT_EQ(searchHistory().count(), 1u);
    resetSearchHistory();
    EXPECT_EQ(searchHistory().count(), 0u);
    const std::uint32_t blocksBefore = liveBlockCount();
    searchHistory().addQuery(queryNamed("B"));
    releaseSearchHistory();
    EXPECT_LT(liveBlockCount(), blocksBefore);
    EXPECT_EQ(searchHistory().count(), 0u);
}

}  // namespace
}  // namespace vx::test
