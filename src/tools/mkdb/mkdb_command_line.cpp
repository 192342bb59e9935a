#include "tools/mkdb/mkdb_command_line.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/mkdb/column_map.h"
#include "tools/mkdb/text_encoding.h"

namespace vx::mkdb {

namespace {

std::optional<std::uint32_t> number(std::string_view text) {
    std::uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "300K", "64M", "1G" or plain bytes.
std::optional<std::uint64_t> size(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc()) return std::nullopt;
    const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    const int shift = unit.empty() ? 0 : unit == "K" ? 10 : unit == "M" ? 20 : unit == "G" ? 30 : -1;
    if (shift < 0 || value > (~0ull >> 34)) return std::nullopt;
    return value << shift;
}

// A handler that reads a number into target.
CommandLine::ValueHandler numberInto(const char* name, std::uint32_t& target) {
    return [name, &target](std::string_view value) -> std::string {
        std::optional<std::uint32_t> read = number(value);
        if (!read) return std::string("--") + name + " needs a number";
        target = *read;
        return {};
    };
}

// ",", ";", "|", "tab" (or a tab character itself).
std::optional<char> delimiterNamed(std::string_view name) {
    if (name == "," || name == ";" || name == "|" || name == "\t") return name[0];
    if (name == "tab" || name == "TAB" || name == "\\t") return '\t';
    return std::nullopt;
}

// What the check after reading needs to know besides the options.
struct GivenOptions {
    bool format = false;
    bool title = false;
    std::vector<std::string> operands;
};

std::string checkCommandLine(BuildOptions& options, const GivenOptions& given) {
    if (!given.format) return "--format is needed: the database format to build, 1, 2 or 3";
    if (!given.title) return "--title is needed: the database's title, as the selection lists it";
    if (given.operands.size() < 2) return "needs INPUT.csv and OUTPUT_BASE";
    if (given.operands.size() > 2) return "unexpected argument: " + given.operands[2];
    options.input = given.operands[0];
    options.outputBase = given.operands[1];
    return {};
}

}  // namespace

CommandLine mkdbCommandLine(BuildOptions& options) {
    auto given = std::make_shared<GivenOptions>();
    CommandLine line("vorlaxen-mkdb", "--format 1|2|3 --title TITLE [OPTION]... INPUT.csv OUTPUT_BASE",
                     "Builds a listing database from a CSV file of listings.\n"
                     "\n"
                     "  INPUT.csv                 listings, with a header line naming the columns\n"
                     "                            in any order: name (or first_name and last_name),\n"
                     "                            address (or house_number, street, street_type,\n"
                     "                            suffix), city, state, zip, phone (with area_code\n"
                     "                            or without), kind, employee_code, pub_year_code,\n"
                     "                            sic_codes, or their common names (Company,\n"
                     "                            Telephone, Postal Code, ...); - reads standard input\n"
                     "  OUTPUT_BASE               writes OUTPUT_BASE.zkt, .BIF, .MF and the tables and indexes");
    line.section("Database:")
        .option("format", 'f', "1|2|3",
                "the database format: 1 residential listings by address,\n"
                "2 listings with zip codes, 3 listings with postal codes",
                [&options, given](std::string_view value) -> std::string {
                    std::optional<std::uint32_t> format = number(value);
                    if (!format || *format < 1 || *format > 3) return "--format must be 1, 2 or 3";
                    options.format = static_cast<DatabaseFormat>(*format);
                    given->format = true;
                    return {};
                })
        .option("title", 't', "TITLE", "the title the database selection shows for it",
                [&options, given](std::string_view value) -> std::string {
                    options.title = std::string(value);
                    given->title = true;
                    return {};
                })
        .flag("skip-bad", 0, "build from the good rows, skipping the rejected ones",
              [&options] { options.skipBad = true; })
        .flag("no-sound-index", 0,
              "write no sound index (.SLX): searches by sound and spelling then read every listing",
              [&options] { options.soundIndex = false; });

    line.section("Input:")
        .option("columns", 0, "FIELD=HEADER[,...]", "the column that gives a field, whatever its header says",
                [&options](std::string_view value) { return parseColumnsOption(value, options.inputOptions.columns); })
        .option("delimiter", 0, "C", "the column separator: , ; | or tab (default: found from the header)",
                [&options](std::string_view value) -> std::string {
                    std::optional<char> delimiter = delimiterNamed(value);
                    if (!delimiter) return "--delimiter must be , ; | or tab";
                    options.inputOptions.delimiter = delimiter;
                    return {};
                })
        .option("encoding", 0, "NAME", "the input's characters: utf8 (the default), latin1 or cp1252",
                [&options](std::string_view value) -> std::string {
                    options.inputOptions.encoding = encodingNamed(value);
                    if (!options.inputOptions.encoding) return "--encoding must be utf8, latin1 or cp1252";
                    return {};
                })
        .option("report", 0, "FILE", "write a line for each row changed or rejected to FILE",
                [&options](std::string_view value) -> std::string {
                    if (value.empty()) return "--report needs a file name";
                    options.reportPath = std::string(value);
                    return {};
                });

    line.section("Build:")
        .option("memory", 0, "SIZE",
                "memory for the build (default 256M); what does not fit\n"
                "is sorted in runs on disk beside the output. SIZE is\n"
                "bytes, or a number with K, M or G",
                [&options](std::string_view value) -> std::string {
                    std::optional<std::uint64_t> bytes = size(value);
                    if (!bytes) return "--memory needs a size: bytes, or a number with K, M or G (such as 256M)";
                    options.memoryBudget = *bytes;
                    return {};
                })
        .flag("quiet", 'q', "no progress bar and no summaries of the columns, rows and build; errors are still told",
              [&options] { options.quiet = true; });

    line.section("Keyed file layout:")
        .option("block-size", 0, "N", "bytes per block of the keyed files (default 8192)",
                numberInto("block-size", options.layout.blockSize))
        .option("blocks-per-chunk", 0, "N", "blocks read from disk at a time (default 8)",
                numberInto("blocks-per-chunk", options.layout.blocksPerChunk))
        .option("directory-entry-size", 0, "N", "bytes per directory entry (default 1024)",
                numberInto("directory-entry-size", options.layout.directoryEntrySize))
        .flag("nibble", 0, "nibble key coding in every keyed file (the default)",
              [&options] { options.layout.nibble = true; })
        .flag("byte-coding", 0, "byte key coding in every keyed file", [&options] { options.layout.nibble = false; });

    line.operands([given](std::string_view operand) -> std::string {
            given->operands.emplace_back(operand);
            return {};
        })
        .check([&options, given] { return checkCommandLine(options, *given); })
        .epilogue(
            "Which column gives each field, and at the end how many rows were read,\n"
            "stored, changed and rejected and what was written, go to standard error (not\n"
            "with --quiet).\n"
            "Exit status: 0 when the database was written, 1 when the build failed (nothing\n"
            "is left behind), 2 on a usage error.\n");
    return line;
}

}  // namespace vx::mkdb
