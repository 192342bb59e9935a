// Every query of the independent fixtures, run through the built
// vorlaxen-find and compared line by line with the expected output: the
// three database formats, and the merged pair searched as one.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/fixture_expected.h"
#include "support/run_tool.h"

namespace vx {
namespace {

using test::ExpectedQuery;
using test::findOptions;
using test::findProgram;
using test::fixturesDirectory;
using test::readExpected;
using test::runTool;
using test::ToolResult;

// The ids queries.json lists, in order.
std::vector<std::string> jsonQueryIds(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string all = text.str();
    std::regex id("\"id\"\\s*:\\s*\"([^\"]+)\"");
    std::vector<std::string> ids;
    for (std::sregex_iterator it(all.begin(), all.end(), id), end; it != end; ++it) ids.push_back((*it)[1]);
    return ids;
}

std::vector<std::string> outputLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The recordNumber of every JSON line.
std::vector<std::string> jsonRecordNumbers(const std::string& out) {
    std::vector<std::string> numbers;
    std::regex number("\"recordNumber\":(-?[0-9]+)");
    for (const std::string& line : outputLines(out)) {
        std::smatch match;
        numbers.push_back(std::regex_search(line, match, number) ? match[1].str() : "?");
    }
    return numbers;
}

void checkFixture(const std::string& folder, const std::vector<std::string>& databases) {
    std::string dir = fixturesDirectory() + "/" + folder;
    std::vector<ExpectedQuery> queries = readExpected(folder);
    ASSERT_FALSE(queries.empty()) << "no queries read from " << dir;
    std::vector<std::string> ids;
    for (const ExpectedQuery& query : queries) ids.push_back(query.id);
    EXPECT_EQ(ids, jsonQueryIds(dir + "/queries.json"));

    std::map<std::string, const ExpectedQuery*> byId;
    for (const ExpectedQuery& query : queries) byId[query.id] = &query;
    std::vector<std::string> dbArguments;
    for (const std::string& database : databases) {
        dbArguments.push_back("--db");
        dbArguments.push_back(dir + "/" + database);
    }

    for (const ExpectedQuery& query : queries) {
        SCOPED_TRACE(folder + " " + query.id + ": " + query.note);
        std::vector<std::string> arguments = dbArguments;
        if (query.kind >= 2) {
            ASSERT_TRUE(byId.count(query.fromQuery));
            std::vector<std::string> form = findOptions(*byId[query.fromQuery]);
            arguments.insert(arguments.end(), form.begin(), form.end());
            static const char* const kBrowses[] = {"name", "street", "phone"};
            arguments.insert(arguments.end(), {"--browse", kBrowses[query.kind - 2], "--from", query.fromResult});
        } else {
            std::vector<std::string> form = findOptions(query);
            arguments.insert(arguments.end(), form.begin(), form.end());
        }
        if (query.kind == 1) arguments.push_back("--count");
        ToolResult result = runTool(findProgram(), arguments);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, query.lines.empty() ? 1 : 0);
        if (query.kind == 1) {
            EXPECT_EQ(result.out, std::to_string(query.lines.size()) + "\n");
        } else {
            EXPECT_EQ(outputLines(result.out), query.lines);
            // The same listings, by their stored positions.
            arguments.insert(arguments.end(), {"--format", "json"});
            EXPECT_EQ(jsonRecordNumbers(runTool(findProgram(), arguments).out), query.recordNumbers);
        }
    }
}

TEST(FindFixtures, Format1) { checkFixture("fmt1", {"FMT1.zkt"}); }
TEST(FindFixtures, Format2) { checkFixture("fmt2", {"FMT2.zkt"}); }
TEST(FindFixtures, Format3) { checkFixture("fmt3", {"FMT3"}); }
TEST(FindFixtures, MergedPair) { checkFixture("merge", {"mrga/MRGA.zkt", "mrgb/MRGB.zkt"}); }

}  // namespace
}  // namespace vx
