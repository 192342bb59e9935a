// The output run on the headless console: each input to each destination,
// the spacing, the layouts' separators, Escape, and the destinations that
// cannot be opened or stop taking the listings.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/platform/console_keys.h"
#include "output/layouts/delimited_ascii.h"
#include "output/layouts/galley.h"
#include "output/print/listing_writer.h"
#include "output/print/output_run.h"
#include "output/print/output_test_support.h"

namespace vx {
namespace {

using test::FakeSource;
using test::FakeSourceLog;
using test::FileSizeLimit;
using test::sampleListings;
using test::ScopedVariable;

class OutputRunTest : public test::OutputScreenTest {
protected:
    OutputSettings settingsFor(OutputInput input, OutputTarget target, OutputLayout layout = OutputLayout::Galley,
                               std::int32_t spacing = 0) {
        OutputSettings settings;
        settings.inputFrom = static_cast<std::uint8_t>(input);
        settings.outputTo = static_cast<std::uint8_t>(target);
        settings.format = static_cast<std::uint8_t>(layout);
        settings.spacing = spacing;
        setField(settings.outputFileName, dosName("OUT.TXT"));
        return settings;
    }

    void run(const OutputSettings& settings) {
        ListingRecord query;
        query.clear();
        setField(query.name, "LISTING");
        runOutput(*screen, settings, highlighted, query, OutputSources{&current, &tagged});
    }

    // The galley lines of the listings, in order.
    static std::string galleyOf(const std::vector<ListingRecord>& listings) {
        std::string text;
        for (const ListingRecord& listing : listings) text += formatGalley(listing);
        return text;
    }

    std::vector<ListingRecord> all = sampleListings(7);
    std::vector<ListingRecord> tags = {all[2], all[5]};
    FakeSourceLog currentLog;
    FakeSource current{all, &currentLog};
    FakeSource tagged{tags};
    ListingRecord highlighted = all[4];
};

struct InputCase {
    OutputInput input;
    std::uint32_t count;
};

TEST_F(OutputRunTest, EachInputToEachDestination) {
    const std::vector<ListingRecord> expected[] = {tags, all, {all[4]}};
    const InputCase inputs[] = {{OutputInput::Tagged, 2}, {OutputInput::AllMatching, 7}, {OutputInput::Highlighted, 1}};
    ScopedVariable printer("VORLAXEN_LPT2", temp.file("printer"));
    for (const InputCase& input : inputs) {
        const std::string text = galleyOf(expected[static_cast<int>(input.input)]);
        const std::string complete = "Output Complete: " + std::to_string(input.count);
        SCOPED_TRACE(static_cast<int>(input.input));

        OutputSettings printing = settingsFor(input.input, OutputTarget::Printer);
        printing.printerPort = 1;  // LPT2
        run(printing);
        EXPECT_EQ(message(), complete);
        EXPECT_EQ(temp.read("printer"), text);

        temp.write("OUT.TXT", "old contents\r\n");
        run(settingsFor(input.input, OutputTarget::FileCreate));
        EXPECT_EQ(message(), complete);
        EXPECT_EQ(temp.read("OUT.TXT"), text);

        run(settingsFor(input.input, OutputTarget::FileAppend));
        EXPECT_EQ(message(), complete);
        EXPECT_EQ(temp.read("OUT.TXT"), text + text);

        run(settingsFor(input.input, OutputTarget::CountOnly));
        EXPECT_EQ(message(), complete);
        EXPECT_EQ(temp.read("OUT.TXT"), text + text);  // nothing is opened
    }
    // No temporary file is left beside the output.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 2);
}

TEST_F(OutputRunTest, AllMatchingSearchesNamesOnlyWhenOnlyCounting) {
    run(settingsFor(OutputInput::AllMatching, OutputTarget::CountOnly));
    run(settingsFor(OutputInput::AllMatching, OutputTarget::FileCreate));
    ASSERT_EQ(currentLog.startedKinds.size(), 2u);
    EXPECT_EQ(currentLog.startedKinds[0], SearchKind::SearchNamesOnly);
    EXPECT_EQ(currentLog.startedKinds[1], SearchKind::Search);
    ListingRecord query;
    current.query(query);
    EXPECT_STREQ(query.name, "LISTING");
}

TEST_F(OutputRunTest, NothingTaggedOrNoSourceOutputsNothing) {
    FakeSource none{{}};
    ListingRecord query;
    query.clear();
    runOutput(*screen, settingsFor(OutputInput::Tagged, OutputTarget::FileCreate), highlighted, query,
              OutputSources{&current, &none});
    EXPECT_EQ(message(), "Output Complete: 0");
    EXPECT_EQ(temp.read("OUT.TXT"), "");

    runOutput(*screen, settingsFor(OutputInput::AllMatching, OutputTarget::CountOnly), highlighted, query,
              OutputSources{});
    EXPECT_EQ(message(), "Output Complete: 0");
}

TEST_F(OutputRunTest, SpacingAddsBareLineFeedsAfterEachListing) {
    for (std::int32_t spacing = 0; spacing <= 8; ++spacing) {
        run(settingsFor(OutputInput::Tagged, OutputTarget::FileCreate, OutputLayout::Galley, spacing));
        const std::string gap(static_cast<std::size_t>(spacing), '\n');
        EXPECT_EQ(temp.read("OUT.TXT"), formatGalley(tags[0]) + gap + formatGalley(tags[1]) + gap) << spacing;
    }
    // A stored spacing beyond "9" counts as "9", as the dialog shows it.
    run(settingsFor(OutputInput::Highlighted, OutputTarget::FileCreate, OutputLayout::Galley, 20));
    EXPECT_EQ(temp.read("OUT.TXT"), formatGalley(highlighted) + std::string(8, '\n'));
}

TEST_F(OutputRunTest, FixedLengthRecordsFollowEachOtherWithoutSeparators) {
    run(settingsFor(OutputInput::AllMatching, OutputTarget::FileCreate, OutputLayout::FixedLength, 3));
    const std::string text = temp.read("OUT.TXT");
    ASSERT_EQ(text.size(), 7u * 142u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.substr(142, 13), "LISTING 00001");
}

TEST_F(OutputRunTest, DelimitedAsciiIsOneLinePerListing) {
    run(settingsFor(OutputInput::Tagged, OutputTarget::FileCreate, OutputLayout::DelimitedAscii, 1));
    const std::string first(formatDelimitedAscii(tags[0]));
    const std::string second(formatDelimitedAscii(tags[1]));
    EXPECT_EQ(temp.read("OUT.TXT"), first + "\n" + second + "\n");
}

TEST_F(OutputRunTest, EscapeBetweenListingsKeepsWhatWasWritten) {
    // Each look for Escape takes the key that is waiting: two other keys let
    // two listings through, the Escape stops before the third.
    console->pushKeys({'x', 'y', key::kEscape});
    run(settingsFor(OutputInput::AllMatching, OutputTarget::FileCreate));
    EXPECT_EQ(message(), "Output Complete: 2");
    EXPECT_EQ(temp.read("OUT.TXT"), galleyOf({all[0], all[1]}));
}

TEST_F(OutputRunTest, DestinationThatCannotBeOpenedSaysWhy) {
    struct Case {
        const char* label;
        OutputTarget target;
        std::string fileName;
        const char* reason;
    };
    std::filesystem::create_directory(temp.file("DIR"));
    const Case cases[] = {
        {"missing directory", OutputTarget::FileCreate, dosName("NO\\OUT.TXT"), "No such file or directory"},
        {"missing directory, append", OutputTarget::FileAppend, dosName("NO\\OUT.TXT"), "No such file or directory"},
        {"a directory", OutputTarget::FileCreate, dosName("DIR"), "Is a directory"},
        {"no name", OutputTarget::FileCreate, "", "No file name given"},
        {"drive that is not there", OutputTarget::FileCreate, "Q:\\OUT.TXT", "No such drive"},
    };
    for (const Case& c : cases) {
        OutputSettings settings = settingsFor(OutputInput::AllMatching, c.target);
        setField(settings.outputFileName, c.fileName);
        run(settings);
        EXPECT_EQ(message(), "Illegal Filename Specified") << c.label;
        EXPECT_EQ(reason(), c.reason) << c.label;
    }
    EXPECT_TRUE(currentLog.startedKinds.empty());  // nothing was searched

    ScopedVariable printer("VORLAXEN_LPT1", "|vx-nolp -d office");
    run(settingsFor(OutputInput::AllMatching, OutputTarget::Printer));
    EXPECT_EQ(message(), "Illegal Filename Specified");
    EXPECT_EQ(reason(), "Command not found: vx-nolp");
}

TEST_F(OutputRunTest, PrinterCommandThatStopsReadingFailsTheRun) {
    // More than a pipe holds, so the writes meet the closed pipe.
    FakeSource many{sampleListings(3000)};
    ScopedVariable printer("VORLAXEN_LPT1", "|head -c 1000 >/dev/null");
    ListingRecord query;
    query.clear();
    runOutput(*screen, settingsFor(OutputInput::AllMatching, OutputTarget::Printer), highlighted, query,
              OutputSources{&many, nullptr});
    ASSERT_EQ(message().substr(0, 15), "Output Failed: ");
    const unsigned long written = std::stoul(message().substr(15));
    EXPECT_LT(written, 3000u);
    EXPECT_EQ(reason(), "Broken pipe");
    EXPECT_EQ(lastWords[3], "Press any key to return");
}

TEST_F(OutputRunTest, PrinterCommandThatFailsGivesItsOwnWords) {
    ScopedVariable printer("VORLAXEN_LPT1", "|cat >/dev/null; echo 'lp: no default destination' >&2; exit 1");
    run(settingsFor(OutputInput::AllMatching, OutputTarget::Printer));
    EXPECT_EQ(message(), "Output Failed: 7");
    EXPECT_EQ(reason(), "lp: no default destination");

    ScopedVariable silent("VORLAXEN_LPT1", "|cat >/dev/null; exit 3");
    run(settingsFor(OutputInput::AllMatching, OutputTarget::Printer));
    EXPECT_EQ(message(), "Output Failed: 7");
    EXPECT_EQ(reason(), "cat failed with status 3");
}

TEST_F(OutputRunTest, FullDeviceFailsTheRun) {
    OutputSettings settings = settingsFor(OutputInput::AllMatching, OutputTarget::FileCreate);
    setField(settings.outputFileName, "\\DEV\\FULL");
    run(settings);
    EXPECT_EQ(message(), "Output Failed: 0");
    EXPECT_EQ(reason(), "No space left on device");
}

TEST_F(OutputRunTest, FailedCreateLeavesTheOldFileWholeAndAppendKeepsWhatWasWritten) {
    // Galley lines are 81 bytes; the writer hands over 64 KiB at a time.
    FakeSource many{sampleListings(3000)};
    ListingRecord query;
    query.clear();
    temp.write("OUT.TXT", "old contents\r\n");
    {
        FileSizeLimit limit(100000);
        runOutput(*screen, settingsFor(OutputInput::AllMatching, OutputTarget::FileCreate), highlighted, query,
                  OutputSources{&many, nullptr});
    }
    EXPECT_EQ(message(), "Output Failed: 1234");  // 810 in the first 64 KiB, 424 of the next
    EXPECT_EQ(reason(), "File too large");
    EXPECT_EQ(temp.read("OUT.TXT"), "old contents\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);

    {
        FileSizeLimit limit(100000);
        runOutput(*screen, settingsFor(OutputInput::AllMatching, OutputTarget::FileAppend), highlighted, query,
                  OutputSources{&many, nullptr});
    }
    // 14 bytes were there; of the rest, whole listings are counted.
    EXPECT_EQ(message(), "Output Failed: 1234");
    const std::string text = temp.read("OUT.TXT");
    EXPECT_EQ(text.size(), 100000u);
    EXPECT_EQ(text.substr(14, 81), formatGalley(sampleListings(1)[0]));
}

TEST_F(OutputRunTest, AppendToAMissingFileCreatesIt) {
    run(settingsFor(OutputInput::Highlighted, OutputTarget::FileAppend));
    EXPECT_EQ(message(), "Output Complete: 1");
    EXPECT_EQ(temp.read("OUT.TXT"), formatGalley(highlighted));
}

TEST_F(OutputRunTest, RunRestoresTheScreen) {
    screen->drawText("under the window", 26, 12, 0x4E);
    run(settingsFor(OutputInput::AllMatching, OutputTarget::CountOnly));
    EXPECT_EQ(text(26, 12, 16), "under the window");
    EXPECT_EQ(attributeAt(26, 12), 0x4E);
}

}  // namespace
}  // namespace vx
