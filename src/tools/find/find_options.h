// The command line of vorlaxen-find: one action and its arguments.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace vx::find {

enum class Action { Dump, Help };

struct FindOptions {
    Action action = Action::Help;
    std::string database;  // NAME.zkt or the base path beside it, as typed
};

struct ParsedOptions {
    std::optional<FindOptions> options;  // none when the line is not understood
    std::string error;                   // what was wrong with it
};

ParsedOptions parseFindOptions(std::span<const char* const> arguments);

const char* usageText();

}  // namespace vx::find
