// Export, rebuild, compare: the CSV that vorlaxen-find writes of a whole
// database builds, as it stands, a database whose every listing reads back
// as the first one's did. Run on every fixture database and on the demo
// databases.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/fixture_databases.h"
#include "support/run_shell.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

struct Database {
    const char* label;
    std::string catalog;  // path of the .zkt
    int format;
};

std::string dump(const std::string& database, const char* format) {
    const test::ToolResult result = test::runTool(test::findProgram(), {"--dump", database, "--format", format});
    EXPECT_EQ(result.status, 0) << database << "\n" << result.err;
    return result.out;
}

void expectRoundTrip(const Database& database) {
    SCOPED_TRACE(database.label);
    test::TempDir dir;
    dir.write("all.csv", dump(database.catalog, "csv"));
    const test::ToolResult built = test::runTool(
        std::string(VX_BIN_DIR) + "/vorlaxen-mkdb",
        {"--format", std::to_string(database.format), "--title", "Round trip", dir.file("all.csv"), dir.file("RT")});
    ASSERT_EQ(built.status, 0) << built.err;
    // Nothing of an export needs changing.
    EXPECT_NE(built.err.find("(0 changed"), std::string::npos) << built.err;
    EXPECT_NE(built.err.find("ignored: recordNumber"), std::string::npos) << built.err;
    for (const char* format : {"delimited", "csv"}) {
        std::string first = dump(database.catalog, format);
        std::string again = dump(dir.file("RT.zkt"), format);
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(first == again) << format << ": the rebuilt database reads back otherwise";
    }
}

TEST(MkdbExportRoundTrip, EveryFixtureDatabaseComesBackAsItWas) {
    for (const test::FixtureDatabase& db : test::fixtureDatabases()) {
        expectRoundTrip(Database{db.folder, test::fixtureBase(db) + ".zkt", static_cast<int>(db.format)});
    }
}

TEST(MkdbExportRoundTrip, EveryDemoDatabaseComesBackAsItWas) {
    const std::string demo = std::string(VX_BIN_DIR) + "/demo";
    const Database databases[] = {
        {"DEMO1", demo + "/DEMO1.zkt", 1},
        {"DEMO2", demo + "/DEMO2.zkt", 2},
        {"DEMO3", demo + "/DEMO3.zkt", 3},
    };
    if (!std::filesystem::exists(databases[0].catalog)) {
        GTEST_SKIP() << "no demo databases in " << demo << " (a build without VX_DEMO)";
    }
    for (const Database& database : databases) expectRoundTrip(database);
}

}  // namespace
}  // namespace vx
