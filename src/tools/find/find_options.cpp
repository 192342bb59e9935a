#include "tools/find/find_options.h"

#include <string_view>

namespace vx::find {

namespace {

ParsedOptions failure(std::string error) { return ParsedOptions{std::nullopt, std::move(error)}; }

}  // namespace

const char* usageText() {
    return "usage: vorlaxen-find --dump DATABASE\n"
           "  DATABASE  a catalog file NAME.zkt, or the base path beside it\n"
           "  --dump    print every listing in record order, as Delimited ASCII lines\n";
}

ParsedOptions parseFindOptions(std::span<const char* const> arguments) {
    FindOptions options;
    bool actionGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.action = Action::Help;
            return ParsedOptions{options, {}};
        }
        if (argument == "--dump") {
            if (actionGiven) return failure("only one action may be given");
            if (i + 1 >= arguments.size()) return failure("--dump needs a DATABASE");
            options.action = Action::Dump;
            options.database = arguments[++i];
            actionGiven = true;
            continue;
        }
        return failure("unknown argument: " + std::string(argument));
    }
    if (!actionGiven) return failure("no action given");
    return ParsedOptions{options, {}};
}

}  // namespace vx::find
