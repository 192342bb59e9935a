#include "shell/lookup_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/memory_stream.h"
#include "base/platform/drives.h"
#include "output/layouts/listing_texts.h"
#include "search/catalog/catalog_file.h"
#include "search/formats/open_database.h"
#include "shell/lookup_tables.h"
#include "support/temp_dir.h"

namespace vx::test {
namespace {

std::unique_ptr<LookupTable> tableOf(std::string_view fileBytes) {
    MemoryStream stream(std::span(reinterpret_cast<const unsigned char*>(fileBytes.data()), fileBytes.size()));
    return LookupTable::read(stream);
}

// "code|text" for every entry, in file order, after an empty filter.
std::vector<std::string> entriesOf(LookupTable& table) {
    std::vector<std::string> all;
    const std::uint32_t n = table.filter("");
    for (std::uint32_t i = 0; i < n; ++i)
        all.push_back(std::string(table.codeAt(i)) + "|" + std::string(table.textAt(i)));
    return all;
}

TEST(LookupLine, FieldsAreTheFirstTwoQuotedTexts) {
    struct Case {
        const char* line;
        bool entry;
        const char* code;
        const char* text;
    };
    const Case cases[] = {
        {"\"NY\",\"NEW YORK\"", true, "NY", "NEW YORK"},
        {"  \"NY\"  ,   \"NEW YORK\"  and more; \"X\"", true, "NY", "NEW YORK"},
        {"\"NY\"\"NEW YORK\"", true, "NY", "NEW YORK"},
        {"NY,NEW YORK", false, "", ""},
        {"", false, "", ""},
        {"# a comment line", false, "", ""},
        {"\"NY\"", true, "NY", ""},
        {"\"NY\",", true, "NY", ""},
        {"\"NY\",\"NEW YORK", true, "NY", "NEW YORK"},
        {"\"NY", true, "NY", ""},
        {"\"\",\"NO CODE\"", true, "", "NO CODE"},
        {"\"212\",\"NY - NEW YORK CITY (MANHATTAN)\"", true, "212", "NY - NEW YORK CITY (MANHATTAN)"},
        {"\"5812\",\"EATING PLACES\",\"third\",\"fourth\"", true, "5812", "EATING PLACES"},
        {"\"A B\",\" spaced  \"", true, "A B", " spaced  "},
        {"\"x\",\"it's \"quoted\" inside\"", true, "x", "it's "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<LookupEntry> entry = parseLookupLine(c.line);
        ASSERT_EQ(entry.has_value(), c.entry);
        if (!entry) continue;
        EXPECT_EQ(std::string_view(entry->code), c.code);
        EXPECT_EQ(std::string_view(entry->text), c.text);
    }
}

TEST(LookupLine, FieldsAreCutAt127Characters) {
    const std::string longCode(130, 'C');
    const std::string longText(140, 'T');
    std::optional<LookupEntry> entry = parseLookupLine("\"" + longCode + "\",\"" + longText + "\"");
    ASSERT_TRUE(entry);
    EXPECT_EQ(std::string_view(entry->code), longCode.substr(0, 127));
    EXPECT_EQ(std::string_view(entry->text), longText.substr(0, 127));

    entry = parseLookupLine("\"" + std::string(127, 'a') + "\",\"b\"");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->code.size(), 127u);
    EXPECT_EQ(std::string_view(entry->text), "b");
}

TEST(LookupTableFile, LinesEndWithLfAndCrBytesAreDroppedAnywhere) {
    auto table = tableOf(
        "\"NY\",\"NEW YORK\"\r\n"
        "\r\n"
        "\"N\rJ\",\"NEW \r\rJERSEY\"\n"
        "no quotes here\n"
        "\"PA\",\"PENNSYLVANIA\"");  // no line end at the end of the file
    EXPECT_EQ(table->entryCount(), 3u);
    EXPECT_EQ(entriesOf(*table), (std::vector<std::string>{"NY|NEW YORK", "NJ|NEW JERSEY", "PA|PENNSYLVANIA"}));
}

TEST(LookupTableFile, ALineIsReadUpTo255BytesAndTheRestIsAFurtherLine) {
    // 255 bytes make one whole line; the line end after them is then an
    // empty line of its own, which has no quote and is skipped.
    std::string exact = "\"1\",\"ONE\"";
    exact.resize(255, ' ');
    EXPECT_EQ(entriesOf(*tableOf(exact + "\n\"2\",\"TWO\"\n")), (std::vector<std::string>{"1|ONE", "2|TWO"}));

    // A 256th byte starts a further line, which here holds an entry of its own.
    std::string longer = "\"1\",\"ONE\"";
    longer.resize(255, ' ');
    longer += "\"3\",\"THREE\"\n";
    EXPECT_EQ(entriesOf(*tableOf(longer)), (std::vector<std::string>{"1|ONE", "3|THREE"}));

    // A field that runs past the 255th byte is cut there, and what follows
    // is read as a new line, whose quotes pair up anew: the field's closing
    // quote now opens the code.
    std::string cut = "\"4\",\"" + std::string(260, 'X') + "\",\"5\",\"FIVE\"\n";
    std::vector<std::string> entries = entriesOf(*tableOf(cut));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], "4|" + std::string(127, 'X'));
    EXPECT_EQ(entries[1], ",|,");
}

TEST(LookupTableFile, HasNoLimitOnTheNumberOfLines) {
    std::string file;
    for (int i = 0; i < 5000; ++i) file += "\"" + std::to_string(i) + "\",\"ENTRY " + std::to_string(i) + "\"\n";
    auto table = tableOf(file);
    EXPECT_EQ(table->entryCount(), 5000u);
    EXPECT_EQ(table->filter("ENTRY 4999"), 1u);
    EXPECT_EQ(table->codeAt(0), "4999");
}

class LookupFilter : public ::testing::Test {
protected:
    std::unique_ptr<LookupTable> table = tableOf(
        "\"NY\",\"NEW YORK\"\n"
        "\"NJ\",\"NEW JERSEY\"\n"
        "\"CA\",\"CALIFORNIA\"\n"
        "\"ON\",\"ONTARIO\"\n"
        "\"TX\",\"TEXAS\"\n");

    std::vector<std::string> codesFor(std::string_view pattern) {
        std::vector<std::string> codes;
        const std::uint32_t n = table->filter(pattern);
        EXPECT_EQ(n, table->filteredCount());
        for (std::uint32_t i = 0; i < n; ++i) codes.emplace_back(table->codeAt(i));
        return codes;
    }
};

TEST_F(LookupFilter, NothingIsFilteredUntilTheFirstFilter) {
    EXPECT_EQ(table->entryCount(), 5u);
    EXPECT_EQ(table->filteredCount(), 0u);
    EXPECT_EQ(table->codeAt(0), "");
    EXPECT_EQ(table->textAt(0), "");
}

TEST_F(LookupFilter, CodesBeginningWithThePatternComeFirstThenEntriesHoldingItEachOnce) {
    struct Case {
        const char* pattern;
        std::vector<std::string> codes;
    };
    const Case cases[] = {
        {"", {"NY", "NJ", "CA", "ON", "TX"}},
        {"york", {"NY"}},  // through the text, case ignored
        {"YORK", {"NY"}},
        {"ny", {"NY"}},  // through the code
        // NY and NJ begin with N; CALIFORNIA and ON hold it; NY and ON
        // match by code and by text but are listed once.
        {"N", {"NY", "NJ", "CA", "ON"}},
        {"O", {"ON", "NY", "CA"}},  // ON begins with O: before the table's earlier NEW YORK
        {"x", {"TX"}},              // TX holds X only inside its code
        {"A", {"CA", "ON", "TX"}},  // no code begins with A: every entry holding it, in table order
        {"T", {"TX", "ON"}},        // the last entry first
        {"NEW ", {"NY", "NJ"}},
        {"ZZ", {}},
        {"NEW YORK CITY", {}},  // longer than the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(codesFor(c.pattern), c.codes);
    }
}

TEST_F(LookupFilter, BackspaceWidensAgain) {
    // As a pick list filters while the user types and rubs out.
    EXPECT_EQ(codesFor("NEW J").size(), 1u);
    EXPECT_EQ(codesFor("NEW ").size(), 2u);
    EXPECT_EQ(codesFor("N").size(), 4u);
    EXPECT_EQ(codesFor("").size(), 5u);
}

TEST_F(LookupFilter, CodesAndTextsAreCountedInTheFilteredList) {
    ASSERT_EQ(table->filter("o"), 3u);  // ONTARIO, NEW YORK, CALIFORNIA
    EXPECT_EQ(table->codeAt(0), "ON");
    EXPECT_EQ(table->codeAt(2), "CA");
    EXPECT_EQ(table->textAt(2), "CALIFORNIA");
    EXPECT_EQ(table->codeAt(3), "");  // the index equal to filteredCount
    EXPECT_EQ(table->textAt(3), "");
    EXPECT_EQ(table->codeAt(0xFFFFFFFFu), "");
}

class LookupTablesBesideTheProgram : public ::testing::Test {
protected:
    void SetUp() override { forgetMissingDataFiles(); }
    void TearDown() override { forgetMissingDataFiles(); }

    test::TempDir temp;
    std::string directory = platform::dosPathOfHost(temp.path()) + "\\";
};

TEST_F(LookupTablesBesideTheProgram, AMissingTableIsEmptyAndNamedOnceAsMissing) {
    temp.write("state.asc", "\"NY\",\"NEW YORK\"\n\"NJ\",\"NEW JERSEY\"\n");
    temp.write("sic.asc", "\"5812\",\"EATING PLACES\"\n");
    LookupTables tables = loadLookupTables(directory);
    EXPECT_EQ(tables.state->entryCount(), 2u);
    EXPECT_EQ(tables.sic->entryCount(), 1u);
    EXPECT_EQ(tables.area->entryCount(), 0u);
    EXPECT_EQ(tables.province->entryCount(), 0u);
    EXPECT_EQ(tables.carea->entryCount(), 0u);
    EXPECT_EQ(tables.area->filter(""), 0u);
    EXPECT_EQ(tables.area->codeAt(0), "");
    EXPECT_EQ(missingDataFiles(),
              (std::vector<std::string>{temp.file("area.asc"), temp.file("province.asc"), temp.file("carea.asc")}));

    // Loading again names no file twice.
    loadLookupTables(directory);
    EXPECT_EQ(missingDataFiles().size(), 3u);
}

TEST_F(LookupTablesBesideTheProgram, AnEmptyFileIsAnEmptyTableNotAMissingOne) {
    temp.write("state.asc", "");
    EXPECT_EQ(LookupTable::load(directory + "state.asc")->entryCount(), 0u);
    EXPECT_TRUE(missingDataFiles().empty());
}

TEST_F(LookupTablesBesideTheProgram, FileNamesAreFoundWhateverTheirCase) {
    temp.write("STATE.ASC", "\"NY\",\"NEW YORK\"\n");
    EXPECT_EQ(LookupTable::load(directory + "state.asc")->entryCount(), 1u);
    EXPECT_TRUE(missingDataFiles().empty());
}

// Every state or province code the shipped demo databases and the fixture
// databases hold is offered by the pick list of its form row, so picking it
// finds those listings (databases store Newfoundland as NF, the pick list
// offered only the newer NL).
TEST(LookupTables, EveryCodeTheDatabasesHoldIsInItsPickList) {
    const std::string binDirectory = platform::dosPathOfHost(VX_BIN_DIR) + "\\";
    LookupTables tables = loadLookupTables(binDirectory);
    auto codesOf = [](LookupTable& table) {
        std::set<std::string> codes;
        const std::uint32_t n = table.filter("");
        for (std::uint32_t i = 0; i < n; ++i) codes.insert(std::string(table.codeAt(i)));
        return codes;
    };
    const std::set<std::string> states = codesOf(*tables.state);
    const std::set<std::string> provinces = codesOf(*tables.province);
    EXPECT_TRUE(provinces.count("NF") && provinces.count("NL")) << "both codes of Newfoundland";

    std::vector<std::filesystem::path> catalogs;
    for (const char* root : {VX_FIXTURES_DIR, VX_BIN_DIR "/demo"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error))
            if (entry.path().extension() == ".zkt") catalogs.push_back(entry.path());
    }
    ASSERT_GE(catalogs.size(), 5u) << "the fixtures and the demo databases";
    for (const std::filesystem::path& path : catalogs) {
        SCOPED_TRACE(path.string());
        std::optional<CatalogFile> catalog = readCatalogFile(platform::dosPathOfHost(path.string()));
        ASSERT_TRUE(catalog);
        std::string problem;
        std::unique_ptr<RecordSource> database = openDatabase(catalog->format, catalog->basePath, &problem);
        ASSERT_TRUE(database) << problem;
        const std::set<std::string>& offered = database->type() == SourceType::Format3 ? provinces : states;
        ListingRecord query;
        query.clear();
        database->start(&query, SearchKind::Search);
        ListingRecord listing;
        std::set<std::string> missing;
        for (bool more = database->first(listing); more; more = database->next(listing)) {
            const std::string code(fieldText(listing.state));
            if (!code.empty() && !offered.count(code)) missing.insert(code);
        }
        EXPECT_TRUE(missing.empty()) << "not in the pick list: " << testing::PrintToString(missing);
    }
}

}  // namespace
}  // namespace vx::test
