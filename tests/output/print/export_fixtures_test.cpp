// Export files of the independent fixture databases, made by the output run
// as the user makes them (All Matching Entries, File (Create)), compared
// byte for byte with vorlaxen-find's output of the same search in the same
// layout: both tools must write exactly the same listings.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "output/print/output_choices.h"
#include "output/print/output_run.h"
#include "output/print/output_test_support.h"
#include "search/formats/open_database.h"
#include "search/merged/merged_source.h"
#include "search/query/search_form.h"
#include "support/fixture_expected.h"
#include "support/run_tool.h"

namespace vx {
namespace {

using test::findProgram;
using test::fixturesDirectory;
using test::runTool;

struct FixtureQuery {
    std::string id;
    SearchFormTexts form;
    std::vector<std::string> findArguments;
};

// The plain searches (kind 0) of a fixture's expected.tsv, as form texts and
// as vorlaxen-find's options.
std::vector<FixtureQuery> plainSearches(const std::string& folder) {
    std::vector<FixtureQuery> queries;
    for (const test::ExpectedQuery& expected : test::readExpected(folder)) {
        if (expected.kind != 0) continue;
        queries.push_back(FixtureQuery{expected.id, test::formTexts(expected), test::findOptions(expected)});
    }
    return queries;
}

struct Layout {
    OutputLayout layout;
    const char* findFormat;
};

const Layout kLayouts[] = {
    {OutputLayout::Galley, "galley"},
    {OutputLayout::MailingLabel, "label"},
    {OutputLayout::DelimitedAscii, "delimited"},
    {OutputLayout::BusinessCard, "card"},
    {OutputLayout::FixedLength, "fixed"},
};

class ExportFixturesTest : public test::OutputScreenTest {
protected:
    // databases: paths below the fixtures folder without extension, with
    // their catalog formats.
    void checkFixture(const std::string& folder, const std::vector<std::pair<std::string, std::uint8_t>>& databases) {
        std::vector<std::string> dbArguments;
        std::vector<std::unique_ptr<RecordSource>> members;
        for (const auto& [path, format] : databases) {
            const std::string host = fixturesDirectory() + "/" + path;
            dbArguments.insert(dbArguments.end(), {"--db", host});
            members.push_back(openDatabase(format, platform::dosPathOfHost(host)));
        }
        std::unique_ptr<RecordSource> source;
        if (members.size() == 1) {
            source = std::move(members[0]);
        } else {
            auto merged = std::make_unique<MergedSource>();
            for (auto& member : members) merged->add(std::move(member));
            source = std::move(merged);
        }

        std::vector<FixtureQuery> queries = plainSearches(folder);
        ASSERT_GE(queries.size(), 10u);
        // Every search in Delimited ASCII (the export layout); the other
        // layouts for the first searches that find something, enough to
        // cover each of them without running the tool hundreds of times.
        int compared = 0;
        int allLayouts = 5;
        for (const FixtureQuery& query : queries) {
            const bool everyLayout = allLayouts > 0;
            for (const Layout& layout : kLayouts) {
                if (!everyLayout && layout.layout != OutputLayout::DelimitedAscii) continue;
                SCOPED_TRACE(folder + " " + query.id + " " + layout.findFormat);
                std::vector<std::string> arguments = dbArguments;
                arguments.insert(arguments.end(), query.findArguments.begin(), query.findArguments.end());
                arguments.insert(arguments.end(), {"--format", layout.findFormat});
                test::ToolResult found = runTool(findProgram(), arguments);
                ASSERT_EQ(found.err, "");

                OutputSettings settings;
                settings.inputFrom = static_cast<std::uint8_t>(OutputInput::AllMatching);
                settings.outputTo = static_cast<std::uint8_t>(OutputTarget::FileCreate);
                settings.format = static_cast<std::uint8_t>(layout.layout);
                setField(settings.outputFileName, dosName("EXPORT.TXT"));
                ListingRecord highlighted;
                highlighted.clear();
                runOutput(*screen, settings, highlighted, buildQuery(query.form), OutputSources{source.get(), nullptr});
                EXPECT_EQ(message().substr(0, 16), "Output Complete:");
                EXPECT_EQ(temp.read("EXPORT.TXT"), found.out);
                compared += found.out.empty() ? 0 : 1;
                if (layout.layout == OutputLayout::DelimitedAscii && everyLayout && !found.out.empty()) --allLayouts;
            }
        }
        EXPECT_GE(compared, 30);
    }
};

TEST_F(ExportFixturesTest, Format1) { checkFixture("fmt1", {{"fmt1/FMT1", 1}}); }
TEST_F(ExportFixturesTest, Format2) { checkFixture("fmt2", {{"fmt2/FMT2", 2}}); }
TEST_F(ExportFixturesTest, Format3) { checkFixture("fmt3", {{"fmt3/FMT3", 3}}); }
TEST_F(ExportFixturesTest, MergedPair) { checkFixture("merge", {{"merge/mrga/MRGA", 2}, {"merge/mrgb/MRGB", 2}}); }

}  // namespace
}  // namespace vx
