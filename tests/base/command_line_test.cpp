/*
 * Feeds made-up argument vectors to CommandLine and checks the handler calls, the outcome and the
 * printed text. readWith builds one fixed command line whose handlers append to a shared list, so
 * calls can be compared in order. read parses the words, calls the handlers and returns an action;
 * answer then turns an action into text on one of two streams and an exit status. Temporary files
 * stand in for those streams, so the output can be read back.
 */
#include "base/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/version.h"

namespace vx {
namespace {

// A writable argument vector, as a program receives it.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> words) : storage_(std::move(words)) {
        // Inserted before any pointer is taken: the insertion moves the strings, and a short
        // string keeps its text inside the object, so earlier pointers would dangle.
        storage_.insert(storage_.begin(), "prog");
        for (std::string& word : storage_) pointers_.push_back(word.data());
        // The vector ends in a null pointer, as argv does; count() leaves it out.
        pointers_.push_back(nullptr);
    }
    int count() const { return static_cast<int>(storage_.size()); }
    char** vector() { return pointers_.data(); }

private:
    std::vector<std::string> storage_;
    // These point into the strings of storage_, so storage_ must not change after construction,
    // and a copied Arguments would still point into the original.
    std::vector<char*> pointers_;
};

// What a small command line read: every handler call in order, as
// "name=value", "flag" or "operand:word".
struct Reading {
    CommandLine::Outcome outcome;
    std::vector<std::string> calls;
};

Reading readWith(std::vector<std::string> words) {
    Reading reading;
    // The handlers keep a reference to this list. They run only inside line.read, while reading is
    // still alive.
    std::vector<std::string>& calls = reading.calls;
    CommandLine line("prog", "[OPTION]... FILE...", "Does a thing.");
    line.option("name", 'n', "TEXT", "a name",
                [&calls](std::string_view value) -> std::string {
                    calls.push_back("name=" + std::string(value));
                    // An empty result accepts the value; any other text is the reason reported as
                    // a usage error. The call is logged first, so a refused value is in the list
                    // too.
                    return value == "bad" ? "--name refuses bad" : "";
                })
        .option("number", 0, "N", "a number",
                [&calls](std::string_view value) -> std::string {
                    calls.push_back("number=" + std::string(value));
                    return {};
                })
        .flag("count", 'c', "count", [&calls] { calls.push_back("count"); })
        .flag("city-wide", 0, "everywhere", [&calls] { calls.push_back("city-wide"); })
        .operands([&calls](std::string_view word) -> std::string {
            calls.push_back("operand:" + std::string(word));
            return {};
        })
        .check([&calls]() -> std::string {
            // Finds the operands in the list because the check runs after the handlers have seen
            // the words.
            for (const std::string& call : calls) {
                if (call == "operand:clash") return "clash cannot go with anything";
            }
            return {};
        });
    Arguments arguments(std::move(words));
    reading.outcome = line.read(arguments.count(), arguments.vector());
    return reading;
}

using Action = CommandLine::Action;

TEST(CommandLine, SpellingsOfOptionsAndOperands) {
    // In "-cnSMITH", c takes no value, so the next letter is read as another option; n takes one,
    // so the rest of the word is its value. An option that needs a value takes the next word even
    // when it looks like an option, as "--name --count" shows. After "--" every word is an
    // operand.
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> calls;
    } cases[] = {
        {{}, {}},
        {{"--name", "SMITH"}, {"name=SMITH"}},
        {{"--name=SMITH"}, {"name=SMITH"}},
        {{"--name="}, {"name="}},
        {{"-n", "SMITH"}, {"name=SMITH"}},
        {{"-nSMITH"}, {"name=SMITH"}},
        {{"-cnSMITH"}, {"count", "name=SMITH"}},
        {{"--nam", "X"}, {"name=X"}},  // a beginning that names one option
        {{"--name", "--count"}, {"name=--count"}},
        {{"a", "--count", "b"}, {"operand:a", "count", "operand:b"}},  // operands keep their place
        {{"-"}, {"operand:-"}},
        {{"--", "--count", "-n"}, {"operand:--count", "operand:-n"}},
        {{"--count", "--count"}, {"count", "count"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.words) shown += word + " ";
        const Reading reading = readWith(c.words);
        EXPECT_EQ(reading.outcome.action, Action::Run) << shown << reading.outcome.error;
        EXPECT_EQ(reading.calls, c.calls) << shown;
    }
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
    // An abbreviation must fit one option: "--c" fits both count and city-wide, and the message
    // names them in the order they were added. Messages give an option its long name even when it
    // was typed as "-n", and an unknown option is shown without its "=value".
    struct Case {
        std::vector<std::string> words;
        const char* reason;
    } cases[] = {
        {{"--colour"}, "unknown argument: --colour"},
        {{"--colour=red"}, "unknown argument: --colour"},
        {{"-x"}, "unknown argument: -x"},
        {{"--name"}, "--name needs a value"},
        {{"-n"}, "--name needs a value"},
        {{"--count=3"}, "--count takes no value"},
        {{"--c"}, "--c is ambiguous: it could be --count or --city-wide"},
        {{"--n=1"}, "--n is ambiguous: it could be --name or --number"},
        {{"--name", "bad"}, "--name refuses bad"},
        {{"clash"}, "clash cannot go with anything"},
    };
    for (const Case& c : cases) {
        const Reading reading = readWith(c.words);
        EXPECT_EQ(reading.outcome.action, Action::UsageError) << c.words.front();
        EXPECT_EQ(reading.outcome.error, c.reason) << c.words.front();
    }
}

TEST(CommandLine, HelpAndVersionWinOverTheCheckButNotOverAUsageError) {
    EXPECT_EQ(readWith({"--help"}).outcome.action, Action::Help);
    // The operand would fail the check, so Help here means that the check was not consulted.
    EXPECT_EQ(readWith({"-h", "clash"}).outcome.action, Action::Help);
    EXPECT_EQ(readWith({"-V"}).outcome.action, Action::Version);
    EXPECT_EQ(readWith({"--version", "--count"}).outcome.action, Action::Version);
    // The unknown option comes after --help and still counts, so reading does not stop at the help
    // option.
    EXPECT_EQ(readWith({"--help", "--colour"}).outcome.action, Action::UsageError);
}

TEST(CommandLine, AnOperandWithoutAHandlerIsAUsageError) {
    CommandLine line("prog", "", "");
    Arguments arguments({"stray"});
    const CommandLine::Outcome outcome = line.read(arguments.count(), arguments.vector());
    EXPECT_EQ(outcome.action, Action::UsageError);
    EXPECT_EQ(outcome.error, "unexpected argument: stray");
}

// A second read starts afresh, as a test program or a second pass does.
TEST(CommandLine, ReadsAgainFromTheStart) {
    // In "-cn" the n ends its word, so its value is the next word, A.
    EXPECT_EQ(readWith({"-cn", "A", "x"}).calls, (std::vector<std::string>{"count", "name=A", "operand:x"}));
    EXPECT_EQ(readWith({"-cn", "A", "x"}).calls, (std::vector<std::string>{"count", "name=A", "operand:x"}));
}

// The value handed over is the argument's own memory, so a password can be
// overwritten where the process list shows it.
TEST(CommandLine, ValuesAreViewsIntoTheArguments) {
    std::string_view seen;
    CommandLine line("prog", "", "");
    line.option("password", 'p', "WORD", "", [&seen](std::string_view value) -> std::string {
        seen = value;
        return {};
    });
    Arguments arguments({"--password=hush"});
    ASSERT_EQ(line.read(arguments.count(), arguments.vector()).action, Action::Run);
    // Compares addresses, not text: "--password=" is 11 characters, so the value must start at
    // index 11 of the argument itself. A copy with the same letters would not pass.
    EXPECT_EQ(seen.data(), arguments.vector()[1] + std::strlen("--password="));
}

// Runs write on two temporary files, returns what went to the first and hands back the status and
// the text of the second through the references.
std::string captured(const std::function<int(std::FILE*, std::FILE*)>& write, int& status, std::string& errors) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    status = write(out, err);
    auto text = [](std::FILE* file) {
        std::string content;
        // C requires a repositioning call between writing a stream and reading it; this one also
        // goes back to the start.
        std::rewind(file);
        // c is an int so that EOF stays distinct from a byte of 0xFF.
        for (int c; (c = std::fgetc(file)) != EOF;) content += static_cast<char>(c);
        std::fclose(file);
        return content;
    };
    errors = text(err);
    return text(out);
}

TEST(CommandLine, AnswersGoWhereTheyBelongWithTheirStatus) {
    CommandLine line("prog", "[OPTION]...", "Does a thing.");
    line.flag("count", 'c', "count the things", [] {});
    // No expected status is -1, so a status that was never set would show.
    int status = -1;
    std::string errors;

    std::string out = captured(
        [&](std::FILE* o, std::FILE* e) {
        return line.answer({Action::Help, {}}, o, e);
        },
        status, errors);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
    // rfind with position 0 can match only at the very start, so this checks a prefix.
    EXPECT_EQ(out.rfind("Usage: prog [OPTION]...\nDoes a thing.\n", 0), 0u) << out;
    for (const char* option : {"  -c, --count ", "  -h, --help ", "  -V, --version "}) {
        EXPECT_NE(out.find(option), std::string::npos) << option;
    }

    out = captured(
        [&](std::FILE* o, std::FILE* e) {
        return line.answer({Action::Version, {}}, o, e);
        },
        status, errors);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.substr(0, out.find('\n')), std::string("prog (Vorlaxen) ") + kVersion);

    out = captured(
        [&](std::FILE* o, std::FILE* e) {
        return line.answer({Action::UsageError, "it is wrong"}, o, e);
        },
        status, errors);
    EXPECT_EQ(status, kUsageErrorStatus);
    // The complaint goes to the error stream alone, which keeps it out of piped output.
    EXPECT_EQ(out, "");
    EXPECT_EQ(errors, "prog: it is wrong\nTry 'prog --help'.\n");
}

TEST(CommandLine, HelpLinesFitEightyColumns) {
    CommandLine line("prog", "", "");
    line.option("a-rather-long-option-name", 0, "VALUE",
                "a description long enough to need more than one line of the help text, with words "
                "that must wrap at a blank\nand a line of its own",
                [](std::string_view) { return std::string(); });
    const std::string help = line.helpText();
    std::size_t start = 0;
    // Each pass measures one line without its newline.
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
        EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    }
    // The line break in the text is a blank: the words flow on, each once
    // and in order.
    std::string flowed;
    // Every run of blanks and newlines becomes one blank, so indents and the places where lines
    // wrap do not matter: "wrap at a", a line break and an indented "blank" become "wrap at a
    // blank".
    for (char c : help) {
        if (c == '\n' || c == ' ') {
            if (!flowed.empty() && flowed.back() != ' ') flowed += ' ';
        } else {
            flowed += c;
        }
    }
    EXPECT_NE(flowed.find("wrap at a blank and a line of its own"), std::string::npos) << help;
}

}  // namespace
}  // namespace vx
