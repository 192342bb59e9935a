// The command line of vorlaxen-find, read into one plain structure. Nothing
// here opens a file: reading the line and running the search stay apart.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "search/query/search_form.h"

namespace vx::find {

enum class OutputFormat : std::uint8_t { Delimited, Galley, Label, Card, Fixed, Csv, Json };
enum class BrowseMode : std::uint8_t { None, Street, Phone, Name };

struct FindOptions {
    static constexpr std::size_t kMaxDatabases = 5;

    std::vector<std::string> databases;  // --db, in the order given
    std::optional<std::string> title;    // --title, used without --db
    SearchFormTexts form;                // the eight form rows
    BrowseMode browse = BrowseMode::None;
    std::uint32_t browseFrom = 1;  // --from, counted from 1
    OutputFormat format = OutputFormat::Delimited;
    bool count = false;
    std::optional<std::uint64_t> max;
    // --threads: how many threads a count may use (0: the processors, at
    // most 4).
    unsigned threads = 0;
    // --dump DATABASE: every listing of one database in record order.
    std::optional<std::string> dump;
};

// vorlaxen-find's options, each filling its part of options as it is read;
// options must outlive the command line. The check after reading refuses
// options that cannot go together.
CommandLine findCommandLine(FindOptions& options);

}  // namespace vx::find
