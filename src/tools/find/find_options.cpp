#include "tools/find/find_options.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "base/strings.h"
#include "search/sounds/sounds_like_name.h"

namespace vx::find {

namespace {

std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The form rows that take typed text, as --NAME VALUE.
struct RowOption {
    const char* name;
    char shortName;
    const char* valueName;
    const char* help;
    FormRow row;
    std::string SearchFormTexts::*text;
};

constexpr RowOption kRowOptions[] = {
    {"name", 'n', "TEXT",
     "leading part of the name; a leading blank searches anywhere,\n"
     "a leading ~ by sound and spelling (as --sounds-like)",
     FormRow::Name, &SearchFormTexts::name},
    {"city", 0, "TEXT", "leading part of the city", FormRow::City, &SearchFormTexts::city},
    {"state", 0, "CODE", "state or province code", FormRow::State, &SearchFormTexts::state},
    {"address", 0, "TEXT", "[HOUSE NUMBER] STREET[,SUFFIX]", FormRow::Address, &SearchFormTexts::address},
    {"zip", 0, "TEXT", "leading part of the zip or postal code", FormRow::Zip, &SearchFormTexts::zip},
    {"phone", 0, "DIGITS", "area code, then leading digits of the number", FormRow::Phone, &SearchFormTexts::phone},
    {"sic", 0, "CODE", "SIC code (9999: none)", FormRow::Sic, &SearchFormTexts::sic},
};

template <class T>
struct Choice {
    const char* word;
    T value;
};

constexpr Choice<LimitChoice> kLimits[] = {
    {"all", LimitChoice::All}, {"business", LimitChoice::Business}, {"residential", LimitChoice::Residential}};
constexpr Choice<BrowseMode> kBrowses[] = {
    {"street", BrowseMode::Street}, {"phone", BrowseMode::Phone}, {"name", BrowseMode::Name}};
constexpr Choice<OutputFormat> kFormats[] = {{"delimited", OutputFormat::Delimited},
                                             {"galley", OutputFormat::Galley},
                                             {"label", OutputFormat::Label},
                                             {"card", OutputFormat::Card},
                                             {"fixed", OutputFormat::Fixed},
                                             {"csv", OutputFormat::Csv},
                                             {"json", OutputFormat::Json}};

// The choice the word names, ignoring the case of letters.
template <class T, std::size_t N>
std::optional<T> choose(const Choice<T> (&choices)[N], std::string_view word) {
    for (const Choice<T>& choice : choices) {
        std::string_view name = choice.word;
        if (word.size() == name.size() && compareNoCase(word.data(), name.data(), name.size()) == 0) {
            return choice.value;
        }
    }
    return std::nullopt;
}

// Takes the choice the value names into target; otherwise gives the message
// that lists the words the option takes ("--limit takes all, business or
// residential").
template <class T, std::size_t N>
std::string takeChoice(std::string_view option, const Choice<T> (&choices)[N], std::string_view value, T& target) {
    if (std::optional<T> chosen = choose(choices, value)) {
        target = *chosen;
        return {};
    }
    std::string message = std::string(option) + " takes ";
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) message += i + 1 == N ? " or " : ", ";
        message += choices[i].word;
    }
    return message;
}

// The search's own options met so far, by name, for the checks that
// follow the reading: --dump refuses them, --from needs --browse.
struct GivenOptions {
    std::vector<std::string> search;
    bool from = false;
};

// Handlers that note their option among the search's before taking it.
CommandLine::ValueHandler searchValue(std::shared_ptr<GivenOptions> given, const char* name,
                                      CommandLine::ValueHandler take) {
    return [given, name, take](std::string_view value) {
        given->search.push_back(std::string("--") + name);
        return take(value);
    };
}

std::string checkCombination(const FindOptions& options, const GivenOptions& given) {
    const auto nameRows = std::count_if(given.search.begin(), given.search.end(), [](const std::string& option) {
        return option == "--name" || option == "--sounds-like";
    });
    if (nameRows > 1) return "--name and --sounds-like fill the same Name row: give one of them once";
    if (options.dump) {
        if (!given.search.empty()) return "--dump cannot go with " + given.search.front();
        return {};
    }
    if (!options.databases.empty() && options.title) return "--title is for use without --db";
    if (given.from && options.browse == BrowseMode::None) return "--from goes with --browse";
    if (options.databases.empty() && !options.title) {
        return "no action given: name a database with --db DATABASE or --title TEXT";
    }
    return {};
}

}  // namespace

CommandLine findCommandLine(FindOptions& options) {
    auto given = std::make_shared<GivenOptions>();
    CommandLine line("vorlaxen-find", "[OPTION]... --db DATABASE...",
                     "Searches listing databases from the command line, the way the search form does.");
    line.section("Databases:")
        .option("db", 'd', "DATABASE",
                "a catalog file (NAME.zkt) or its path without the extension;\n"
                "up to five, searched together as one merged search",
                searchValue(given, "db",
                            [&options](std::string_view value) -> std::string {
                                if (options.databases.size() == FindOptions::kMaxDatabases) {
                                    return "at most five databases can be searched together";
                                }
                                options.databases.emplace_back(value);
                                return {};
                            }))
        .option("title", 't', "TEXT",
                "without --db: the first database found on the drives whose\n"
                "title contains TEXT (case ignored)",
                searchValue(given, "title", [&options](std::string_view value) -> std::string {
                    options.title = std::string(value);
                    return {};
                }));

    line.section("Search form rows (letters are upper-cased as typed into the form):");
    for (const RowOption& row : kRowOptions) {
        line.option(row.name, row.shortName, row.valueName, row.help,
                    searchValue(given, row.name, [&options, &row](std::string_view value) -> std::string {
                        if (row.row == FormRow::Phone) {
                            // A number in any common form: its digits, as
                            // the search form takes them.
                            std::optional<std::string> digits = phoneRowDigits(value);
                            if (!digits) return "--phone: '" + std::string(value) + "' is not a telephone number";
                            options.form.phone = *digits;
                            return {};
                        }
                        FormRowText typed = foldedFormText(row.row, value);
                        if (!typed.text) return std::string("--") + row.name + ": " + typed.refusal;
                        options.form.*row.text = *typed.text;
                        return {};
                    }));
    }
    line.option("sounds-like", 0, "TEXT",
                "names whose first word sounds like TEXT's first word or is\n"
                "spelt close to it (SMYTHE and SMIHT find SMITH); the rest of\n"
                "TEXT begins the rest of the name",
                searchValue(given, "sounds-like", [&options](std::string_view value) -> std::string {
                    FormRowText typed = foldedFormText(FormRow::Name, value);
                    if (!typed.text) return "--sounds-like: " + typed.refusal;
                    if (typed.text->find_first_not_of(' ') == std::string::npos) return "--sounds-like needs a name";
                    options.form.name = kSoundsLikeMark + *typed.text;
                    return {};
                }));
    line.option("limit", 0, "all|business|residential", "business or residential listings only (default all)",
                searchValue(given, "limit", [&options](std::string_view value) {
                    return takeChoice("--limit", kLimits, value, options.form.limit);
                }));

    line.section("Browsing:")
        .option(
            "browse", 0, "street|phone|name",
            "start a street, telephone-number or name browse from one\n"
            "listing of the search",
            searchValue(
                given, "browse",
                [&options](std::string_view value) { return takeChoice("--browse", kBrowses, value, options.browse); }))
        .option("from", 0, "N", "that listing's number in the search results (default 1)",
                searchValue(given, "from", [&options, given](std::string_view value) -> std::string {
                    std::optional<std::uint64_t> from = number(value);
                    if (!from || *from == 0 || *from > 0xFFFFFFFFu) return "--from takes a number from 1 on";
                    options.browseFrom = static_cast<std::uint32_t>(*from);
                    given->from = true;
                    return {};
                }));

    line.section("Output:")
        .option("format", 'f', "FORMAT",
                "delimited, galley, label, card, fixed, csv or json\n"
                "(default delimited); also the layout of --dump",
                [&options](std::string_view value) { return takeChoice("--format", kFormats, value, options.format); })
        .flag(
            "count", 'c', "print only the number of listings found",
            [&options, given] {
        given->search.push_back("--count");
        options.count = true;
            })
        .option("max", 'm', "N", "stop after N listings",
                searchValue(given, "max",
                            [&options](std::string_view value) -> std::string {
                                std::optional<std::uint64_t> max = number(value);
                                if (!max) return "--max takes a number";
                                options.max = *max;
                                return {};
                            }))
        .option("threads", 0, "N",
                "threads a count may use to test names (default: the\n"
                "processors, at most 4; 1 counts on one thread)",
                searchValue(given, "threads",
                            [&options](std::string_view value) -> std::string {
                                std::optional<std::uint64_t> threads = number(value);
                                if (!threads || *threads == 0 || *threads > 64)
                                    return "--threads takes a number from 1 to 64";
                                options.threads = static_cast<unsigned>(*threads);
                                return {};
                            }))
        .option("dump", 0, "DATABASE",
                "print every listing of the database in record order, in the\n"
                "layout of --format; no search options go with it",
                [&options](std::string_view value) -> std::string {
                    options.dump = std::string(value);
                    return {};
                });

    line.check([&options, given] { return checkCombination(options, *given); })
        .epilogue(
            "Exit status: 0 when listings were found, 1 when none were, 2 on a usage or\n"
            "database error.\n");
    return line;
}

}  // namespace vx::find
