// The search screen on the independent fixture databases and a merged
// search of two of them: what the first page shows is what the database
// delivers for the same query, in the same order, and paging on shows the
// next ones.
#include <chrono>
#include <thread>
#include <vector>

#include "search/catalog/database_catalog.h"
#include "search/formats/open_database.h"
#include "search/merged/merged_source.h"
#include "search/query/search_form.h"
#include "shell/search_fixture.h"

namespace vx::test {
namespace {

std::string fixtureFolder(const std::string& relative) { return std::string(VX_FIXTURES_DIR) + "/" + relative; }

// The names a source delivers for a name search, at most count of them.
std::vector<std::string> namesFor(RecordSource& source, const std::string& name, std::size_t count) {
    SearchFormTexts texts;
    texts.name = name;
    const ListingRecord query = buildQuery(texts);
    source.start(&query, SearchKind::Search);
    std::vector<std::string> names;
    ListingRecord listing;
    for (bool more = source.first(listing); more && names.size() < count; more = source.next(listing))
        names.emplace_back(listing.name);
    return names;
}

class FixtureScreenTest : public SearchScreenTest {
public:
    // The screen's list lines, as many as the names expected.
    void expectPage(const std::vector<std::string>& names, std::size_t from) {
        for (std::size_t i = from; i < names.size() && i < from + 12; ++i) {
            const int row = static_cast<int>(12 + i - from);
            EXPECT_EQ(text(2, row, static_cast<int>(names[i].size()) + 1), names[i] + " ") << "line " << i - from + 1;
        }
    }
    // The bottom line's position once the search's count has finished on
    // its thread, as "1-12 of 40".
    std::string positionAfterCount() {
        while (screen->listed().count().state() == CountState::Running)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        idlePass();
        const std::string right = text(54, console->rows() - 1, 25);
        const std::size_t from = right.find_first_not_of("\xDC ");
        return from == std::string::npos ? "" : right.substr(from, right.find_last_not_of("\xDC ") - from + 1);
    }
    static std::string firstPageOf(std::size_t count) {
        return "1-" + std::to_string(std::min<std::size_t>(count, 12)) + " of " + std::to_string(count);
    }
    void startOnCatalog(std::initializer_list<KeyCode> selectionKeys = {}) {
        createMainScreen(session, *console);
        prepareSearchScreen(session);
        createSearchParts(session);
        screen = std::make_unique<SearchScreen>(session, services);
        console->pushKeys(selectionKeys);
        ASSERT_TRUE(screen->runPass());
    }
};

TEST_F(FixtureScreenTest, EachFormatShowsWhatItsDatabaseDelivers) {
    struct Case {
        const char* folder;
        const char* base;
        std::uint8_t format;
        const char* name;
    };
    for (const Case& c : {Case{"fmt1", "FMT1", 1, "M"}, Case{"fmt2", "FMT2", 2, "M"}, Case{"fmt3", "FMT3", 3, "M"}}) {
        SCOPED_TRACE(c.folder);
        TearDown();
        SetUp();
        databases.reset();
        test::DriveEnvironment drive("D=" + fixtureFolder(c.folder), std::string("D"));
        startOnCatalog();
        ASSERT_TRUE(session.currentSource);

        std::unique_ptr<RecordSource> direct = openDatabase(c.format, std::string("D:\\") + c.base);
        const std::vector<std::string> names = namesFor(*direct, c.name, 24);
        ASSERT_GE(names.size(), 13u) << "enough listings for two pages";
        const std::size_t all = namesFor(*direct, c.name, SIZE_MAX).size();

        type(c.name);
        press({key::kEnter});
        expectPage(names, 0);
        EXPECT_EQ(positionAfterCount(), firstPageOf(all)) << "counted beside the screen, as the search delivers";
        press({key::kTab, key::kPageDown});
        expectPage(names, 12);
        idlePass();
        EXPECT_EQ(text(42, 2, static_cast<int>(names[12].size())), names[12]) << "the record view";
        screen.reset();
        releaseSession(session);
    }
}

TEST_F(FixtureScreenTest, TwoTaggedDatabasesAreSearchedMerged) {
    databases.reset();
    test::DriveEnvironment drives("D=" + fixtureFolder("merge/mrga") + ";E=" + fixtureFolder("merge/mrgb"),
                                  std::string("DE"));
    startOnCatalog({key::kSpace, key::kSpace, key::kEnter});
    ASSERT_TRUE(session.currentSource);
    EXPECT_EQ(session.currentSource->type(), SourceType::Merged);
    EXPECT_EQ(text(36, 0, 7), "KALVERO");

    MergedSource merged;
    merged.add(openDatabase(2, "D:\\MRGA"));
    merged.add(openDatabase(2, "E:\\MRGB"));
    const std::vector<std::string> names = namesFor(merged, "S", 12);
    ASSERT_FALSE(names.empty());
    const std::size_t all = namesFor(merged, "S", SIZE_MAX).size();
    type("S");
    press({key::kEnter});
    expectPage(names, 0);
    EXPECT_EQ(positionAfterCount(), firstPageOf(all)) << "each listing the members share counted once";
    screen.reset();
    releaseSession(session);
}

}  // namespace
}  // namespace vx::test
