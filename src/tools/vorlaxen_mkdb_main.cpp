// vorlaxen-mkdb: builds a listing database of format 1, 2 or 3 from a CSV
// file of listings.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "tools/mkdb/build_failure.h"
#include "tools/mkdb/build_run.h"
#include "tools/mkdb/column_map.h"
#include "tools/mkdb/text_encoding.h"

namespace {

void usage(std::FILE* out) {
    std::fputs(
        "usage: vorlaxen-mkdb --format 1|2|3 --title TITLE [options] INPUT.csv OUTPUT_BASE\n"
        "  INPUT.csv                 listings, with a header line naming the columns in any order:\n"
        "                            name (or first_name and last_name), address (or house_number,\n"
        "                            street, street_type, suffix), city, state, zip, phone (with\n"
        "                            area_code or without), kind, employee_code, pub_year_code,\n"
        "                            sic_codes, or their common names (Company, Telephone, ...);\n"
        "                            - reads standard input\n"
        "  OUTPUT_BASE               writes OUTPUT_BASE.zkt, .BIF, .MF and the tables and indexes\n"
        "  --columns FIELD=HEADER[,FIELD=HEADER...]\n"
        "                            the column that gives a field, whatever its header says\n"
        "  --delimiter C             the separator: , ; | or tab (default: found from the header)\n"
        "  --encoding NAME           utf8 (the default), latin1 or cp1252\n"
        "  --skip-bad                build from the good rows, skipping the rejected ones\n"
        "  --report FILE             write a line for each row changed or rejected to FILE\n"
        "  --quiet                   no summary of the columns and rows read\n"
        "  --memory SIZE             memory for the build (default 256M); what does not fit\n"
        "                            is sorted in runs on disk beside the output. SIZE is\n"
        "                            bytes, or a number with K, M or G\n"
        "  --block-size N            bytes per block of the keyed files (default 8192)\n"
        "  --blocks-per-chunk N      blocks read from disk at a time (default 8)\n"
        "  --directory-entry-size N  bytes per directory entry (default 1024)\n"
        "  --nibble                  nibble key coding in every keyed file (the default)\n"
        "  --byte-coding             byte key coding in every keyed file\n",
        out);
}

bool parseNumber(const char* text, std::uint32_t& value) {
    if (text == nullptr || *text < '0' || *text > '9') {
        return false;
    }
    char* end = nullptr;
    const unsigned long long number = std::strtoull(text, &end, 10);
    if (*end != '\0' || number > 0xFFFFFFFFull) {
        return false;
    }
    value = static_cast<std::uint32_t>(number);
    return true;
}

// "300K", "64M", "1G" or plain bytes.
bool parseSize(const char* text, std::uint64_t& bytes) {
    if (text == nullptr || *text < '0' || *text > '9') {
        return false;
    }
    char* end = nullptr;
    const unsigned long long number = std::strtoull(text, &end, 10);
    const std::string_view unit = end;
    const int shift = unit.empty() ? 0 : unit == "K" ? 10 : unit == "M" ? 20 : unit == "G" ? 30 : -1;
    if (shift < 0 || number > (~0ull >> 34)) {
        return false;
    }
    bytes = static_cast<std::uint64_t>(number) << shift;
    return true;
}

// ",", ";", "|", "tab" (or a tab character).
char delimiterNamed(const char* text) {
    const std::string_view name = text == nullptr ? "" : text;
    if (name == "," || name == ";" || name == "|" || name == "\t") {
        return name[0];
    }
    if (name == "tab" || name == "TAB" || name == "\\t") {
        return '\t';
    }
    vx::mkdb::fail("--delimiter must be , ; | or tab");
}

}  // namespace

int main(int argc, char** argv) {
    vx::mkdb::BuildOptions options;
    bool haveFormat = false;
    bool haveTitle = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto number = [&](std::uint32_t& target) {
            if (!parseNumber(value, target)) {
                vx::mkdb::fail(std::string(arg) + " needs a number");
            }
            ++i;
        };
        if (arg == "--format") {
            std::uint32_t format = 0;
            number(format);
            if (format < 1 || format > 3) {
                vx::mkdb::fail("--format must be 1, 2 or 3");
            }
            options.format = static_cast<int>(format);
            haveFormat = true;
        } else if (arg == "--title") {
            if (value == nullptr) {
                vx::mkdb::fail("--title needs a text");
            }
            options.title = value;
            haveTitle = true;
            ++i;
        } else if (arg == "--skip-bad") {
            options.skipBad = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--report") {
            if (value == nullptr || *value == '\0') {
                vx::mkdb::fail("--report needs a file name");
            }
            options.reportPath = value;
            ++i;
        } else if (arg == "--delimiter") {
            options.inputOptions.delimiter = delimiterNamed(value);
            ++i;
        } else if (arg == "--encoding") {
            options.inputOptions.encoding = vx::mkdb::encodingNamed(value == nullptr ? "" : value);
            if (!options.inputOptions.encoding) {
                vx::mkdb::fail("--encoding must be utf8, latin1 or cp1252");
            }
            ++i;
        } else if (arg == "--columns") {
            const std::string reason =
                vx::mkdb::parseColumnsOption(value == nullptr ? "" : value, options.inputOptions.columns);
            if (value == nullptr || !reason.empty()) {
                vx::mkdb::fail(value == nullptr ? "--columns needs FIELD=HEADER[,FIELD=HEADER...]" : reason);
            }
            ++i;
        } else if (arg == "--memory") {
            if (!parseSize(value, options.memoryBudget)) {
                vx::mkdb::fail("--memory needs a size: bytes, or a number with K, M or G (such as 256M)");
            }
            ++i;
        } else if (arg == "--block-size") {
            number(options.layout.blockSize);
        } else if (arg == "--blocks-per-chunk") {
            number(options.layout.blocksPerChunk);
        } else if (arg == "--directory-entry-size") {
            number(options.layout.directoryEntrySize);
        } else if (arg == "--nibble") {
            options.layout.nibble = true;
        } else if (arg == "--byte-coding") {
            options.layout.nibble = false;
        } else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            usage(stderr);
            vx::mkdb::fail("unknown option " + std::string(arg));
        } else {
            positional.emplace_back(arg);
        }
    }
    if (!haveFormat || !haveTitle || positional.size() != 2) {
        usage(stderr);
        return 1;
    }
    options.input = positional[0];
    options.outputBase = positional[1];
    // Running out of memory (or any other surprise) still removes the
    // half-written files.
    try {
        return vx::mkdb::runBuild(options);
    } catch (const std::bad_alloc&) {
        vx::mkdb::fail("out of memory");
    } catch (const std::exception& e) {
        vx::mkdb::fail(std::string("internal error: ") + e.what());
    }
}
