#include "search/catalog/catalog_file.h"

#include <gtest/gtest.h>

#include "base/platform/drives.h"
#include "support/temp_dir.h"

namespace vx {
namespace {

TEST(CatalogFile, TitleAndFormat) {
    struct Case {
        const char* what;
        std::string content;
        const char* title;
        int format;
    } cases[] = {
        {"CR LF lines", "New York Business\r\n2\r\n", "New York Business", 2},
        {"trailing blanks and controls", "Title \t \x01\x1f  \n3\n", "Title", 3},
        {"leading blanks stay", "  Spaced\n1\n", "  Spaced", 1},
        {"digits then text", "T\n12abc\n", "T", 12},
        {"no digits", "T\nabc\n", "T", 0},
        {"too large for a format", "T\n257\n", "T", 0},
        {"no second line", "Only a title", "Only a title", 0},
        {"empty first line", "\n2\n", "", 2},
        {"more lines ignored", "T\n1\n2\n3\n", "T", 1},
        {"empty file", "", "", 0},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        dir.write("db.zkt", c.content);
        std::string dosPath = platform::dosPathOfHost(dir.file("db.zkt"));
        std::optional<CatalogFile> catalog = readCatalogFile(dosPath);
        ASSERT_TRUE(catalog.has_value()) << c.what;
        EXPECT_EQ(catalog->title, c.title) << c.what;
        EXPECT_EQ(catalog->format, c.format) << c.what;
        EXPECT_EQ(catalog->basePath, dosPath.substr(0, dosPath.size() - 4)) << c.what;
    }
}

TEST(CatalogFile, LongFirstLineIsReadInPieces) {
    test::TempDir dir;
    dir.write("x.zkt", std::string(300, 'A') + "\n2\n");
    std::optional<CatalogFile> catalog = readCatalogFile(platform::dosPathOfHost(dir.file("x.zkt")));
    ASSERT_TRUE(catalog.has_value());
    EXPECT_EQ(catalog->title, std::string(255, 'A'));
    EXPECT_EQ(catalog->format, 0);  // the second piece of line 1 holds no digits
}

TEST(CatalogFile, MissingFile) {
    test::TempDir dir;
    EXPECT_FALSE(readCatalogFile(platform::dosPathOfHost(dir.file("none.zkt"))).has_value());
}

TEST(CatalogFile, FixtureCatalogs) {
    std::string path = std::string(VX_FIXTURES_DIR) + "/fmt2/FMT2.zkt";
    std::optional<CatalogFile> catalog = readCatalogFile(platform::dosPathOfHost(path));
    ASSERT_TRUE(catalog.has_value());
    EXPECT_EQ(catalog->title, "Sample business and residential (format 2)");
    EXPECT_EQ(catalog->format, 2);
    EXPECT_EQ(catalog->basePath.substr(0, 2), "C:");
    EXPECT_EQ(catalog->basePath.substr(catalog->basePath.size() - 5), "\\FMT2");
}

}  // namespace
}  // namespace vx
