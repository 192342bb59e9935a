// The export of every listing of a database on several threads must write
// the bytes the pass on one thread writes, and vorlaxen-find's, with the
// same Escape and write-failure behaviour; runs it cannot make exactly so
// are left to the one thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/platform/console_keys.h"
#include "base/platform/output_file.h"
#include "output/print/listing_writer.h"
#include "output/print/output_pass.h"
#include "output/print/output_run.h"
#include "output/print/output_test_support.h"
#include "output/print/parallel_export.h"
#include "search/formats/format2_database.h"
#include "search/query/search_form.h"
#include "support/fixture_databases.h"
#include "support/run_tool.h"

namespace vx {
namespace {

using test::FileSizeLimit;
using test::Form;
using test::TempDir;

// Texts of megabytes compared, a failure told by the first line that
// differs rather than by both texts whole.
testing::AssertionResult sameText(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    const auto [a, e] = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const std::size_t at = static_cast<std::size_t>(a - actual.begin());
    const std::size_t line = actual.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line == std::string::npos || at == 0 ? 0 : line + 1;
    return testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected; from byte " << from << ":\n  " << actual.substr(from, 160)
                                       << "\nwhere\n  " << expected.substr(from, 160);
}

// More listings than the run takes to threads at the least, in enough
// chunks for several runs per thread.
constexpr int kGeneratedListings = 120000;

class ParallelExportTest : public test::OutputScreenTest {
protected:
    static void SetUpTestSuite() {
        generated_ = new TempDir;
        const std::string bin = VX_BIN_DIR;
        const std::string command = "cd " + generated_->path() + " && " + bin + "/vorlaxen-gen --count " +
                                    std::to_string(kGeneratedListings) + " --seed 5 --format 2 | " + bin +
                                    "/vorlaxen-mkdb --format 2 --title Gen - GEN >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const test::ToolResult found = test::runTool(
            test::findProgram(), std::vector<std::string>{"--db", generated_->file("GEN"), "--format", "delimited"});
        ASSERT_EQ(found.err, "");
        foundText_ = new std::string(found.out);
    }
    static void TearDownTestSuite() {
        delete foundText_;
        delete generated_;
    }

    static std::unique_ptr<Format2Database> openGenerated() {
        return std::make_unique<Format2Database>(platform::dosPathOfHost(generated_->file("GEN")));
    }
    // vorlaxen-find's Delimited ASCII of every generated listing.
    static const std::string& foundText() { return *foundText_; }

    // One pass over the started database into a new file; the file's text.
    struct Written {
        std::optional<PassOutcome> outcome;  // none: the pass did not run
        std::uint32_t listingsWritten = 0;
        std::string text;
    };
    template <class Pass>
    Written writeWith(Pass pass, OutputLayout layout, std::uint32_t spacing) {
        std::string reason;
        auto file = platform::OutputFile::open(dosName("PASS.TXT"), platform::OutputMode::Replace, reason);
        EXPECT_NE(file, nullptr) << reason;
        ListingWriter writer(*file, layout, spacing);
        RunningCount counter(*screen, 20, 2, RunningCount::Align::Left, 0);
        Written written;
        written.outcome = pass(writer, counter);
        EXPECT_TRUE(writer.flush());
        EXPECT_TRUE(file->finish());
        written.listingsWritten = writer.listingsWritten();
        written.text = temp.read("PASS.TXT");
        return written;
    }
    Written writeOnThreads(ListingDatabase& database, const ExportThreads& threads,
                           OutputLayout layout = OutputLayout::DelimitedAscii, std::uint32_t spacing = 0,
                           const ListingRecord& query = buildQuery(SearchFormTexts{}),
                           SearchKind kind = SearchKind::Search) {
        database.start(&query, kind);
        return writeWith([&](ListingWriter& w, RunningCount& c) { return exportInParallel(database, w, c, threads); },
                         layout, spacing);
    }
    Written writeOnOneThread(ListingDatabase& database, std::uint32_t spacing) {
        const ListingRecord query = buildQuery(SearchFormTexts{});
        database.start(&query, SearchKind::Search);
        return writeWith([&](ListingWriter& w, RunningCount& c) { return passListings(database, &w, c); },
                         OutputLayout::DelimitedAscii, spacing);
    }

    // The output run as the user starts it: All Matching Entries with no
    // search typed, in Delimited ASCII, to OUT.TXT.
    void runExport(RecordSource& source, OutputTarget target = OutputTarget::FileCreate,
                   const std::string& fileName = "") {
        OutputSettings settings;
        settings.inputFrom = static_cast<std::uint8_t>(OutputInput::AllMatching);
        settings.outputTo = static_cast<std::uint8_t>(target);
        settings.format = static_cast<std::uint8_t>(OutputLayout::DelimitedAscii);
        setField(settings.outputFileName, fileName.empty() ? dosName("OUT.TXT") : fileName);
        ListingRecord highlighted;
        highlighted.clear();
        runOutput(*screen, settings, highlighted, buildQuery(SearchFormTexts{}), OutputSources{&source, nullptr});
    }

    // The first n lines of a Delimited ASCII text.
    static std::string firstLines(const std::string& text, std::size_t n) {
        std::size_t end = 0;
        for (std::size_t i = 0; i < n; ++i) end = text.find("\r\n", end) + 2;
        return text.substr(0, end);
    }
    static std::size_t wholeLines(const std::string& text) {
        std::size_t lines = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
        return lines;
    }

    static TempDir* generated_;
    static std::string* foundText_;
};

TempDir* ParallelExportTest::generated_ = nullptr;
std::string* ParallelExportTest::foundText_ = nullptr;

TEST_F(ParallelExportTest, TheRunExportsEveryListingOnThreadsAsFindWritesThem) {
    auto database = openGenerated();
    ASSERT_GT(database->listingCount(), ExportThreads{}.minimumListings);
    Written onThreads = writeOnThreads(*database, ExportThreads{});
    ASSERT_TRUE(onThreads.outcome) << "the run's own choice of threads did not take the export";
    EXPECT_TRUE(sameText(onThreads.text, foundText()));

    runExport(*database);
    EXPECT_EQ(message(), "Output Complete: " + std::to_string(kGeneratedListings));
    EXPECT_TRUE(sameText(temp.read("OUT.TXT"), foundText()));
}

TEST_F(ParallelExportTest, EveryCutIntoRunsWritesTheBytesOfOneThread) {
    std::vector<std::unique_ptr<ListingDatabase>> databases;
    databases.push_back(test::openFormat2());
    databases.push_back(test::openFormat3());
    databases.push_back(openGenerated());
    struct Cut {
        unsigned threads;
        std::int32_t chunksPerRun;
        std::uint32_t spacing;
    };
    const Cut cuts[] = {{2, 1, 0}, {3, 0, 0}, {7, 1, 2}, {4, 4, 8}};
    int ran = 0;
    for (auto& database : databases) {
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(std::to_string(static_cast<int>(database->type())) + " " + std::to_string(cut.threads) +
                         " threads, " + std::to_string(cut.chunksPerRun) + " chunks per run, spacing " +
                         std::to_string(cut.spacing));
            const Written one = writeOnOneThread(*database, cut.spacing);
            ASSERT_GT(one.listingsWritten, 0u);
            const Written several = writeOnThreads(*database, {cut.threads, 0, cut.chunksPerRun},
                                                   OutputLayout::DelimitedAscii, cut.spacing);
            if (!several.outcome) continue;  // fewer chunks than threads
            ++ran;
            EXPECT_EQ(several.outcome->end, PassEnd::Finished);
            EXPECT_EQ(several.outcome->listings, one.listingsWritten);
            EXPECT_EQ(several.listingsWritten, one.listingsWritten);
            EXPECT_TRUE(sameText(several.text, one.text));
        }
    }
    EXPECT_GE(ran, 8) << "too few exports ran on threads for the test to mean much";
}

// Damage in the main file: a listing that does not decode is passed over
// and one that cannot be read ends the export after the listings before
// it, on threads as on one thread.
TEST_F(ParallelExportTest, DamageEndsOrSkipsAsOnOneThread) {
    std::mt19937 random(7);
    for (int copy = 0; copy < 6; ++copy) {
        SCOPED_TRACE(copy);
        const std::filesystem::path folder = temp.file("damaged" + std::to_string(copy));
        std::filesystem::create_directories(folder);
        // The database's files by their plain names, as a user copies a
        // database; the builder's generation entries (dot names) stay.
        for (const auto& entry : std::filesystem::directory_iterator(generated_->path())) {
            if (entry.path().filename().string().front() == '.') continue;
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
        }
        const std::filesystem::path main = folder / "GEN.MF";
        std::fstream file(main, std::ios::in | std::ios::out | std::ios::binary);
        const auto size = static_cast<std::uint32_t>(std::filesystem::file_size(main));
        // A few bytes flipped somewhere past the first chunk.
        for (int flip = 0; flip < 1 + copy; ++flip) {
            file.seekp(std::uniform_int_distribution<std::uint32_t>(65536, size - 1)(random));
            file.put(static_cast<char>(random()));
        }
        file.close();

        Format2Database database(platform::dosPathOfHost((folder / "GEN").string()));
        const Written one = writeOnOneThread(database, 0);
        const ScanEnd oneEnd = database.endReason();
        const Written several = writeOnThreads(database, {3, 0, 1});
        ASSERT_TRUE(several.outcome);
        EXPECT_EQ(database.endReason(), oneEnd);
        EXPECT_EQ(several.listingsWritten, one.listingsWritten);
        EXPECT_TRUE(sameText(several.text, one.text));
    }
}

TEST_F(ParallelExportTest, LeavesOtherRunsToOneThread) {
    auto generated = openGenerated();
    const ExportThreads anySize{3, 0, 1};
    EXPECT_FALSE(writeOnThreads(*generated, anySize, OutputLayout::Galley).outcome) << "another layout";
    EXPECT_FALSE(writeOnThreads(*generated, anySize, OutputLayout::DelimitedAscii, 0, Form().name("A")).outcome)
        << "a search with a criterion";
    EXPECT_FALSE(writeOnThreads(*generated, anySize, OutputLayout::DelimitedAscii, 0, Form().name(" A")).outcome)
        << "a name substring";
    EXPECT_FALSE(
        writeOnThreads(*generated, anySize, OutputLayout::DelimitedAscii, 0, Form().limit(LimitChoice::Business))
            .outcome)
        << "a listing kind";
    EXPECT_FALSE(writeOnThreads(*generated, anySize, OutputLayout::DelimitedAscii, 0, buildQuery(SearchFormTexts{}),
                                SearchKind::SearchNamesOnly)
                     .outcome)
        << "names only";
    EXPECT_FALSE(writeOnThreads(*generated, {1, 0, 1}).outcome) << "one thread";
    auto small = test::openFormat2();
    EXPECT_FALSE(writeOnThreads(*small, ExportThreads{}).outcome) << "a small database";
    auto residential = test::openFormat1();
    EXPECT_FALSE(writeOnThreads(*residential, anySize).outcome) << "a table read from its file";
}

TEST_F(ParallelExportTest, EscapeStopsAfterWholeListingsAndCountsThem) {
    auto database = openGenerated();
    // Each look for Escape takes the key that waits: the others let one
    // listing through each, in the first run or several runs in.
    for (std::size_t through : {std::size_t(0), std::size_t(1), std::size_t(4321), std::size_t(70000)}) {
        SCOPED_TRACE(through);
        for (std::size_t i = 0; i < through; ++i) console->pushKey('x');
        console->pushKey(key::kEscape);
        runExport(*database);
        EXPECT_EQ(message(), "Output Complete: " + std::to_string(through));
        EXPECT_TRUE(sameText(temp.read("OUT.TXT"), firstLines(foundText(), through)));
    }
}

TEST_F(ParallelExportTest, TheFirstFailedWriteEndsTheRunAndKeepsWhatWasWritten) {
    auto database = openGenerated();
    runExport(*database, OutputTarget::FileCreate, "\\DEV\\FULL");
    EXPECT_EQ(message(), "Output Failed: 0");
    EXPECT_EQ(reason(), "No space left on device");

    // Part of the way through a run: the bytes the file took stay, and the
    // count is of the listings among them that are whole.
    for (std::size_t limit : {std::size_t(1000), std::size_t(3000000)}) {
        SCOPED_TRACE(limit);
        temp.write("OUT.TXT", "");
        {
            FileSizeLimit sizeLimit(limit);
            runExport(*database, OutputTarget::FileAppend);
        }
        const std::string text = temp.read("OUT.TXT");
        EXPECT_TRUE(sameText(text, foundText().substr(0, limit)));
        EXPECT_EQ(message(), "Output Failed: " + std::to_string(wholeLines(text)));
        EXPECT_EQ(reason(), "File too large");
    }
}

}  // namespace
}  // namespace vx
