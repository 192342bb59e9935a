#include "base/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>

#include "base/version.h"

namespace vx {

namespace {

// getopt_long's codes: a short option is its letter; options without one
// are numbered from here, above every character.
constexpr int kFirstLongCode = 0x100;
constexpr int kHelpCode = 'h';
constexpr int kVersionCode = 'V';
// getopt_long gives 1 for an operand when the option string starts with
// '-', so that operands keep their place among the options.
constexpr int kOperandCode = 1;

// Descriptions start in this column of --help; a longer option text puts
// its description on the next line.
constexpr std::size_t kHelpColumn = 26;
// and their words are wrapped to end before this column.
constexpr std::size_t kHelpWidth = 80;

struct BuiltIn {
    const char* name;
    int code;
    const char* help;
};

constexpr BuiltIn kBuiltIns[] = {
    {"help", kHelpCode, "print this help and end"},
    {"version", kVersionCode, "print the version and end"},
};

std::string optionText(char shortName, std::string_view name, std::string_view valueName) {
    std::string text = "  ";
    text += shortName != 0 ? std::string{'-', shortName, ',', ' '} : std::string(4, ' ');
    text += "--";
    text += name;
    if (!valueName.empty()) {
        text += ' ';
        text += valueName;
    }
    return text;
}

// The description's words, wrapped into lines that end before kHelpWidth
// when put in the description column. A line break in the text is a blank
// like any other, so a description written over several source lines
// still fills its lines.
std::vector<std::string> wrapHelp(std::string_view help) {
    constexpr std::size_t kRoom = kHelpWidth - kHelpColumn;
    std::vector<std::string> lines(1);
    std::size_t start = 0;
    while (start < help.size()) {
        const std::size_t end = help.find_first_of(" \n", start);
        const std::string_view word = help.substr(start, end == std::string_view::npos ? end : end - start);
        if (!word.empty()) {
            if (!lines.back().empty() && lines.back().size() + 1 + word.size() > kRoom) lines.emplace_back();
            if (!lines.back().empty()) lines.back() += ' ';
            lines.back() += word;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// One option's lines of --help: its spellings, then the description in the
// description column, on the next line when the spellings reach it.
void appendHelpLines(std::string& text, const std::string& optionPart, std::string_view help) {
    text += optionPart;
    bool first = true;
    for (const std::string& line : wrapHelp(help)) {
        if (first && optionPart.size() + 2 <= kHelpColumn) {
            text.append(kHelpColumn - optionPart.size(), ' ');
        } else {
            text += '\n';
            text.append(kHelpColumn, ' ');
        }
        text += line;
        first = false;
    }
    text += '\n';
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string synopsis, std::string about)
    : program_(std::move(program)), synopsis_(std::move(synopsis)), about_(std::move(about)) {}

CommandLine& CommandLine::flag(const char* name, char shortName, std::string help, std::function<void()> set) {
    Entry entry;
    entry.name = name;
    entry.shortName = shortName;
    entry.help = std::move(help);
    entry.set = std::move(set);
    entry.code = shortName != 0 ? shortName : kFirstLongCode + static_cast<int>(entries_.size());
    entries_.push_back(std::move(entry));
    return *this;
}

CommandLine& CommandLine::option(const char* name, char shortName, const char* valueName, std::string help,
                                 ValueHandler take) {
    Entry entry;
    entry.name = name;
    entry.shortName = shortName;
    entry.valueName = valueName;
    entry.help = std::move(help);
    entry.take = std::move(take);
    entry.code = shortName != 0 ? shortName : kFirstLongCode + static_cast<int>(entries_.size());
    entries_.push_back(std::move(entry));
    return *this;
}

CommandLine& CommandLine::section(std::string heading) {
    Entry entry;
    entry.help = std::move(heading);
    entry.code = -1;
    entries_.push_back(std::move(entry));
    return *this;
}

CommandLine& CommandLine::operands(ValueHandler take) {
    operands_ = std::move(take);
    return *this;
}

CommandLine& CommandLine::check(Check check) {
    check_ = std::move(check);
    return *this;
}

CommandLine& CommandLine::epilogue(std::string text) {
    epilogue_ = std::move(text);
    return *this;
}

const CommandLine::Entry* CommandLine::entryFor(int code) const {
    for (const Entry& entry : entries_) {
        if (entry.code == code && !entry.name.empty()) return &entry;
    }
    return nullptr;
}

// Why getopt_long refused argv[index]: an option it does not know, one
// that is ambiguous, or a value given to a flag.
std::string CommandLine::refusal(int code, char* const* argv, int index) const {
    if (const Entry* flagGiven = entryFor(code)) {
        return "--" + flagGiven->name + " takes no value";
    }
    if (code != 0) return std::string("unknown argument: -") + static_cast<char>(code);
    // "--nam=X" was typed as "--nam"; getopt_long takes unique beginnings.
    const std::string_view given = std::string_view(argv[index]).substr(0, std::string_view(argv[index]).find('='));
    const std::string_view typed = given.substr(std::min<std::size_t>(2, given.size()));
    std::vector<std::string> candidates;
    for (const Entry& entry : entries_) {
        if (!entry.name.empty() && entry.name.compare(0, typed.size(), typed) == 0) {
            candidates.push_back("--" + entry.name);
        }
    }
    for (const BuiltIn& builtIn : kBuiltIns) {
        if (std::string_view(builtIn.name).substr(0, typed.size()) == typed) {
            candidates.push_back(std::string("--") + builtIn.name);
        }
    }
    if (candidates.size() > 1 && !typed.empty()) {
        std::string message = std::string(given) + " is ambiguous: it could be ";
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (i > 0) message += i + 1 == candidates.size() ? " or " : ", ";
            message += candidates[i];
        }
        return message;
    }
    return "unknown argument: " + std::string(given);
}

CommandLine::Outcome CommandLine::read(int argc, char** argv) const {
    // The option table getopt_long reads, and its string of short options:
    // '-' keeps operands in their place, ':' reports a missing value apart
    // from an unknown option.
    std::vector<::option> table;
    std::string shortOptions = "-:";
    for (const Entry& entry : entries_) {
        if (entry.name.empty()) continue;
        const bool takesValue = !entry.valueName.empty();
        table.push_back({entry.name.c_str(), takesValue ? required_argument : no_argument, nullptr, entry.code});
        if (entry.shortName != 0) {
            shortOptions += entry.shortName;
            if (takesValue) shortOptions += ':';
        }
    }
    for (const BuiltIn& builtIn : kBuiltIns) {
        table.push_back({builtIn.name, no_argument, nullptr, builtIn.code});
        shortOptions += static_cast<char>(builtIn.code);
    }
    table.push_back({nullptr, 0, nullptr, 0});

    Outcome outcome;
    auto refuse = [&outcome](std::string reason) {
        outcome.action = Action::UsageError;
        outcome.error = std::move(reason);
    };
    auto takeOperand = [&](char* word) {
        if (!operands_) {
            refuse(std::string("unexpected argument: ") + word);
        } else if (std::string refused = operands_(word); !refused.empty()) {
            refuse(std::move(refused));
        }
    };
    // 0 makes getopt_long start afresh, also after an earlier read.
    optind = 0;
    opterr = 0;
    bool help = false;
    bool version = false;
    while (outcome.action == Action::Run) {
        const int code = getopt_long(argc, argv, shortOptions.c_str(), table.data(), nullptr);
        if (code == -1) break;
        if (code == kOperandCode) {
            takeOperand(optarg);
        } else if (code == kHelpCode) {
            help = true;
        } else if (code == kVersionCode) {
            version = true;
        } else if (code == ':') {
            const Entry* entry = entryFor(optopt);
            refuse((entry != nullptr ? "--" + entry->name : std::string("-") + static_cast<char>(optopt)) +
                   " needs a value");
        } else if (code == '?') {
            refuse(refusal(optopt, argv, optind - 1));
        } else if (const Entry* entry = entryFor(code); entry != nullptr && entry->take) {
            if (std::string refused = entry->take(optarg); !refused.empty()) refuse(std::move(refused));
        } else if (entry != nullptr && entry->set) {
            entry->set();
        }
    }
    // What follows "--" is operands, whatever it looks like.
    for (int i = optind; outcome.action == Action::Run && i < argc; ++i) takeOperand(argv[i]);
    if (outcome.action != Action::Run) return outcome;
    if (help) return {Action::Help, {}};
    if (version) return {Action::Version, {}};
    if (check_) {
        if (std::string refused = check_(); !refused.empty()) refuse(std::move(refused));
    }
    return outcome;
}

int CommandLine::answer(const Outcome& outcome, std::FILE* out, std::FILE* errors) const {
    switch (outcome.action) {
    case Action::Run: return 0;
    case Action::Help: std::fputs(helpText().c_str(), out); return std::fflush(out) == 0 ? 0 : 1;
    case Action::Version: std::fputs(versionText().c_str(), out); return std::fflush(out) == 0 ? 0 : 1;
    case Action::UsageError: return usageError(outcome.error, errors);
    }
    return 0;
}

std::optional<int> CommandLine::parse(int argc, char** argv, std::FILE* out, std::FILE* errors) const {
    const Outcome outcome = read(argc, argv);
    if (outcome.action == Action::Run) return std::nullopt;
    return answer(outcome, out, errors);
}

int CommandLine::usageError(std::string_view reason, std::FILE* errors) const {
    std::fprintf(errors, "%s: %.*s\nTry '%s --help'.\n", program_.c_str(), static_cast<int>(reason.size()),
                 reason.data(), program_.c_str());
    std::fflush(errors);
    return kUsageErrorStatus;
}

std::string CommandLine::helpText() const {
    std::string text = "Usage: " + program_ + " " + synopsis_ + "\n" + about_ + "\n";
    for (const Entry& entry : entries_) {
        if (entry.name.empty()) {
            text += "\n" + entry.help + "\n";
        } else {
            appendHelpLines(text, optionText(entry.shortName, entry.name, entry.valueName), entry.help);
        }
    }
    text += "\n";
    for (const BuiltIn& builtIn : kBuiltIns) {
        appendHelpLines(text, optionText(static_cast<char>(builtIn.code), builtIn.name, ""), builtIn.help);
    }
    if (!epilogue_.empty()) text += "\n" + epilogue_;
    if (text.back() != '\n') text += '\n';
    return text;
}

std::string CommandLine::versionText() const {
    return program_ + " (Vorlaxen) " + kVersion + "\n" + "Copyright the Vorlaxen developers; MIT licence.\n";
}

}  // namespace vx
