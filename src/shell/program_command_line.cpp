#include "shell/program_command_line.h"

#include <memory>

#include "base/strings.h"
#include "search/catalog/database_place.h"

namespace vx {

namespace {

void takePassword(ProgramOptions& options, std::string_view word) {
    options.password.clear();
    for (char c : word) options.password += upperAscii(c);
    options.passwordArgument = word;
}

}  // namespace

CommandLine programCommandLine(ProgramOptions& options) {
    auto byOption = std::make_shared<bool>(false);
    auto byWord = std::make_shared<bool>(false);
    CommandLine line("vorlaxen", "[OPTION]... [PASSWORD]",
                     "Searches telephone listing databases on a full screen, driven from the keyboard.");
    line.section("Options:")
        .option("password", 'p', "WORD",
                "leaving the program asks for WORD (letters compared without\n"
                "regard to case); the same as giving WORD on its own",
                [&options, byOption](std::string_view value) -> std::string {
                    takePassword(options, value);
                    *byOption = true;
                    return {};
                })
        .option("db", 'd', "DATABASE",
                "open this database (a catalog file NAME.zkt, or its path\n"
                "without .zkt) or the databases of this folder, instead of\n"
                "searching the drives",
                [&options](std::string_view value) -> std::string {
                    if (!namesDatabasePlace(value))
                        return "no catalog file or folder at '" + std::string(value) + "' (--db)";
                    options.databasePlace = std::string(value);
                    return {};
                })
        .flag("no-opening", 0, "skip the opening screen (and the pause before it)",
              [&options] { options.noOpening = true; })
        .flag("no-mouse", 0, "leave the mouse to the terminal, and with it the\nterminal's own text selection",
              [&options] { options.noMouse = true; });
    line.operands([&options, byWord](std::string_view word) -> std::string {
            // The first word is the password; later ones are ignored, as
            // they always were.
            if (*byWord) return {};
            *byWord = true;
            takePassword(options, word);
            return {};
        })
        .check([byOption, byWord]() -> std::string {
            if (*byOption && *byWord) return "the password is given twice: by --password and as a word";
            return {};
        })
        .epilogue(
            "Without a password, leaving the program asks a yes/no question. The password is\n"
            "removed from the process's command line as soon as it has been read.\n"
            "Databases are found through their catalog files (*.zkt) in the directory the\n"
            "program starts in and on the drives VORLAXEN_DRIVES and USEDRIVE name; see\n"
            "vorlaxen(1).\n");
    return line;
}

}  // namespace vx
