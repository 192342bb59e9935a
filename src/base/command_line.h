// The command line of every Vorlaxen program, read with the C library's
// getopt_long so that all of them take the same spellings: --name VALUE and
// --name=VALUE, short forms (-n VALUE, -nVALUE, -c), "--" before words that
// start with "-". Each program declares its options once, in a table of
// calls; --help is generated from that table, so every option is described
// where it is declared, and --help and --version are there in every program.
//
// Descriptions are wrapped to 80 columns; a line break in one is a blank.
//
// A usage error is told in the same two lines by every program:
//     PROG: reason
//     Try 'PROG --help'.
// on standard error, with exit status 2.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The exit status of a usage error, in every program.
inline constexpr int kUsageErrorStatus = 2;

class CommandLine {
public:
    // Takes an option's value (or an operand) and gives the message for a
    // value it refuses, or an empty text. The value is a view into the
    // argument vector itself, so a program may overwrite what it read there.
    using ValueHandler = std::function<std::string(std::string_view value)>;
    // Runs once every option has been read (not after --help or --version)
    // and gives the message for options that cannot go together, or an
    // empty text.
    using Check = std::function<std::string()>;

    // program: the name in messages ("vorlaxen-find"); synopsis: what
    // follows "Usage: PROG " ("[OPTION]... INPUT.csv OUTPUT_BASE"); about:
    // the line or lines under the usage line.
    CommandLine(std::string program, std::string synopsis, std::string about);

    // An option without a value: --name, or -s when shortName is not 0.
    CommandLine& flag(const char* name, char shortName, std::string help, std::function<void()> set);
    // An option with a value, shown in --help as valueName.
    CommandLine& option(const char* name, char shortName, const char* valueName, std::string help, ValueHandler take);
    // A heading in --help above the options declared after it.
    CommandLine& section(std::string heading);
    // The words that are not options, in the order given. Without a handler
    // an operand is a usage error.
    CommandLine& operands(ValueHandler take);
    // Runs after the options are read; see Check.
    CommandLine& check(Check check);
    // Text at the end of --help (the exit statuses, an example).
    CommandLine& epilogue(std::string text);

    enum class Action { Run, Help, Version, UsageError };
    struct Outcome {
        Action action = Action::Run;
        std::string error;  // the reason, for a usage error
    };

    // Reads the arguments; argv[0] is the program's path. Handlers run as
    // their options are met. Writes nothing.
    Outcome read(int argc, char** argv) const;

    // What read found, told the user: --help on out, --version on out, a
    // usage error on errors. Gives the exit status (0, or 2 for a usage
    // error); nothing is written for Run, which gives 0.
    int answer(const Outcome& outcome, std::FILE* out, std::FILE* errors) const;

    // Reads the arguments and answers everything but Run: the status to end
    // with, or nothing when the program is to go on.
    std::optional<int> parse(int argc, char** argv, std::FILE* out = stdout, std::FILE* errors = stderr) const;

    // The two lines of a usage error on errors; gives kUsageErrorStatus.
    int usageError(std::string_view reason, std::FILE* errors = stderr) const;

    std::string helpText() const;
    std::string versionText() const;
    const std::string& program() const { return program_; }

private:
    struct Entry {
        std::string name;  // without the dashes; empty for a heading
        char shortName = 0;
        std::string valueName;  // empty for a flag
        std::string help;       // the heading's text for a heading
        std::function<void()> set;
        ValueHandler take;
        int code = 0;  // what getopt_long gives for it
    };

    const Entry* entryFor(int code) const;
    std::string refusal(int code, char* const* argv, int index) const;

    std::string program_;
    std::string synopsis_;
    std::string about_;
    std::string epilogue_;
    std::vector<Entry> entries_;
    ValueHandler operands_;
    Check check_;
};

}  // namespace vx
