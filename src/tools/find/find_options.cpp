#include "tools/find/find_options.h"

#include <charconv>

#include "base/strings.h"
#include "search/sounds/sounds_like_name.h"

namespace vx::find {

namespace {

const char kUsage[] =
    "Usage: vorlaxen-find [options] [--db DATABASE]...\n"
    "Searches listing databases from the command line, the way the search form does.\n"
    "\n"
    "Databases:\n"
    "  --db DATABASE     a catalog file (NAME.zkt) or its path without the extension;\n"
    "                    up to five, searched together as one merged search\n"
    "  --title TEXT      without --db: the first database found on the drives whose\n"
    "                    title contains TEXT (case ignored)\n"
    "\n"
    "Search form rows (letters are upper-cased as typed into the form):\n"
    "  --name TEXT       leading part of the name; a leading blank searches anywhere,\n"
    "                    a leading ~ by sound and spelling (as --sounds-like)\n"
    "  --sounds-like TEXT\n"
    "                    names whose first word sounds like or is spelt close to\n"
    "                    TEXT's first word (SMYTHE finds SMITH, SMIHT finds SMITH);\n"
    "                    the rest of TEXT begins the rest of the name\n"
    "  --city TEXT       leading part of the city\n"
    "  --state CODE      state or province code\n"
    "  --address TEXT    [HOUSE NUMBER] STREET[,SUFFIX]\n"
    "  --zip TEXT        leading part of the zip or postal code\n"
    "  --phone DIGITS    area code, then leading digits of the number\n"
    "  --limit all|business|residential\n"
    "  --sic CODE        SIC code (9999: none)\n"
    "\n"
    "Browsing:\n"
    "  --browse street|phone|name\n"
    "                    start a street, telephone-number or name browse from one\n"
    "                    listing of the search\n"
    "  --from N          that listing's number in the search results (default 1)\n"
    "\n"
    "Output:\n"
    "  --format delimited|galley|label|card|fixed|csv|json   (default delimited)\n"
    "  --count           print only the number of listings found\n"
    "  --max N           stop after N listings\n"
    "  --threads N       threads a count may use to test names (default: the\n"
    "                    processors, at most 4; 1 counts on one thread)\n"
    "  --dump DATABASE   print every listing of the database in record order, as\n"
    "                    Delimited ASCII lines\n"
    "  --help            print this text\n"
    "\n"
    "Exit status: 0 when listings were found, 1 when none were, 2 on a usage or\n"
    "database error.\n";

std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

struct RowOption {
    const char* option;
    FormRow row;
    std::string SearchFormTexts::*text;
};

constexpr RowOption kRowOptions[] = {
    {"--name", FormRow::Name, &SearchFormTexts::name},
    {"--city", FormRow::City, &SearchFormTexts::city},
    {"--state", FormRow::State, &SearchFormTexts::state},
    {"--address", FormRow::Address, &SearchFormTexts::address},
    {"--zip", FormRow::Zip, &SearchFormTexts::zip},
    {"--phone", FormRow::Phone, &SearchFormTexts::phone},
    {"--sic", FormRow::Sic, &SearchFormTexts::sic},
};

template <class T>
struct Choice {
    const char* word;
    T value;
};

constexpr Choice<LimitChoice> kLimits[] = {
    {"all", LimitChoice::All}, {"business", LimitChoice::Business},
    {"residential", LimitChoice::Residential}};
constexpr Choice<BrowseMode> kBrowses[] = {
    {"street", BrowseMode::Street}, {"phone", BrowseMode::Phone}, {"name", BrowseMode::Name}};
constexpr Choice<OutputFormat> kFormats[] = {
    {"delimited", OutputFormat::Delimited}, {"galley", OutputFormat::Galley},
    {"label", OutputFormat::Label},         {"card", OutputFormat::Card},
    {"fixed", OutputFormat::Fixed},         {"csv", OutputFormat::Csv},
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
std::string takeChoice(std::string_view option, const Choice<T> (&choices)[N], std::string_view value,
                       T& target) {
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

const RowOption* rowOption(std::string_view option) {
    for (const RowOption& row : kRowOptions) {
        if (option == row.option) return &row;
    }
    return nullptr;
}

bool takesValue(std::string_view option) {
    if (rowOption(option)) return true;
    for (const char* other :
         {"--db", "--title", "--sounds-like", "--limit", "--browse", "--from", "--format", "--max", "--threads", "--dump"}) {
        if (option == other) return true;
    }
    return false;
}

// Takes the value of one option into the options; gives the message for a
// value it refuses, or an empty text.
std::string takeValue(std::string_view option, std::string_view value, FindOptions& options) {
    if (const RowOption* row = rowOption(option)) {
        std::optional<std::string> typed = typedFormText(row->row, value);
        if (!typed) {
            return std::string(option) + ": '" + std::string(value) +
                   "' holds a character the form does not take";
        }
        options.form.*row->text = *typed;
    } else if (option == "--sounds-like") {
        std::optional<std::string> typed = typedFormText(FormRow::Name, value);
        if (!typed) {
            return std::string(option) + ": '" + std::string(value) + "' holds a character the form does not take";
        }
        if (typed->find_first_not_of(' ') == std::string::npos) return "--sounds-like needs a name";
        options.form.name = kSoundsLikeMark + *typed;
    } else if (option == "--dump") {
        options.dump = std::string(value);
    } else if (option == "--db") {
        if (options.databases.size() == FindOptions::kMaxDatabases) {
            return "at most five databases can be searched together";
        }
        options.databases.emplace_back(value);
    } else if (option == "--title") {
        options.title = std::string(value);
    } else if (option == "--limit") {
        return takeChoice(option, kLimits, value, options.form.limit);
    } else if (option == "--browse") {
        return takeChoice(option, kBrowses, value, options.browse);
    } else if (option == "--from") {
        std::optional<std::uint64_t> from = number(value);
        if (!from || *from == 0 || *from > 0xFFFFFFFFu) return "--from takes a number from 1 on";
        options.browseFrom = static_cast<std::uint32_t>(*from);
    } else if (option == "--format") {
        return takeChoice(option, kFormats, value, options.format);
    } else if (option == "--max") {
        std::optional<std::uint64_t> max = number(value);
        if (!max) return "--max takes a number";
        options.max = *max;
    } else if (option == "--threads") {
        std::optional<std::uint64_t> threads = number(value);
        if (!threads || *threads == 0 || *threads > 64) return "--threads takes a number from 1 to 64";
        options.threads = static_cast<unsigned>(*threads);
    }
    return {};
}

// The options that only make sense together, or apart.
std::string checkCombination(const FindOptions& options, bool fromGiven) {
    if (options.help || options.dump) return {};
    if (!options.databases.empty() && options.title) return "--title is for use without --db";
    if (fromGiven && options.browse == BrowseMode::None) return "--from goes with --browse";
    if (options.databases.empty() && !options.title) {
        return "no action given: name a database with --db DATABASE or --title TEXT";
    }
    return {};
}

ParsedCommandLine failure(std::string message) { return {std::nullopt, std::move(message)}; }

}  // namespace

const char* usageText() { return kUsage; }

ParsedCommandLine parseFindOptions(std::span<const char* const> arguments) {
    FindOptions options;
    bool fromGiven = false;
    bool nameRowGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view option = arguments[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--count") {
            options.count = true;
        } else if (!takesValue(option)) {
            return failure("unknown argument: " + std::string(option));
        } else if (i + 1 == arguments.size()) {
            const char* what = option == "--dump" ? " needs a DATABASE" : " needs a value";
            return failure(std::string(option) + what);
        } else {
            std::string refused = takeValue(option, arguments[++i], options);
            if (!refused.empty()) return failure(refused);
            fromGiven = fromGiven || option == "--from";
            const bool nameRow = option == "--name" || option == "--sounds-like";
            if (nameRow && nameRowGiven) return failure("--name and --sounds-like both fill the Name row: give one");
            nameRowGiven = nameRowGiven || nameRow;
        }
    }
    std::string conflict = checkCombination(options, fromGiven);
    if (!conflict.empty()) return failure(conflict);
    return {options, ""};
}

}  // namespace vx::find
