// A fixture database built again from its listings (listings.csv) by the
// built vorlaxen-mkdb, under the fixture's own title: the tests that compare
// our builder's files and answers with the independent writer's.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/fixture_databases.h"
#include "support/run_shell.h"

namespace vx::test {

// The title line of the fixture's catalog file.
inline std::string fixtureTitle(const FixtureDatabase& db) {
    std::ifstream catalog(fixtureBase(db) + ".zkt");
    std::string title;
    std::getline(catalog, title);
    if (!title.empty() && title.back() == '\r') title.pop_back();
    return title;
}

// Builds the fixture at the host base path target, making its folder first;
// the build's output and error output together.
inline ShellResult rebuildFixture(const FixtureDatabase& db, const std::string& target) {
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    return runShell(std::string(VX_BIN_DIR) + "/vorlaxen-mkdb --format " + std::to_string(static_cast<int>(db.format)) +
                    " --title " + shellQuote(fixtureTitle(db)) + " " + shellQuote(fixtureFolder(db) + "/listings.csv") +
                    " " + shellQuote(target) + " 2>&1");
}

}  // namespace vx::test
