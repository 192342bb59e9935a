// The census name lists: the project's copy is the shared one byte for byte,
// and vorlaxen-gen carries exactly the copy's text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/gen/census_name_text.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Compares name lists as raw bytes in two steps: the project's copy against the shared directory,
// then the text returned by the gen functions against that copy. The program's text is thus tied
// to the shared lists only through the copy.
const fs::path kCopy = fs::path(VX_SOURCE_DIR) / "src/tools/gen/names";
const fs::path kShared = fs::path(VX_SHARED_DIR) / "data/names";

// Binary mode keeps line ends untranslated. A file that cannot be opened gives an empty string,
// not an error.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CensusNameLists, TheCopyIsTheSharedListsByteForByte) {
    if (!fs::is_directory(kShared)) {
        GTEST_SKIP() << "no shared name lists at " << kShared;
    }
    for (const char* file : {"README.md", "surnames.txt", "first-names-male.txt", "first-names-female.txt"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fs::exists(kCopy / file));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files; the trace names
        // the list.
        EXPECT_TRUE(contents(kCopy / file) == contents(kShared / file));
    }
}

TEST(CensusNameLists, TheProgramCarriesEachListWhole) {
    const struct {
        const char* file;
        std::string_view text;
    } lists[] = {
        {"surnames.txt", gen::censusSurnameText()},
        {"first-names-male.txt", gen::censusMaleNameText()},
        {"first-names-female.txt", gen::censusFemaleNameText()},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.file);
        EXPECT_TRUE(list.text == contents(kCopy / list.file));
    }
}

}  // namespace
}  // namespace vx
