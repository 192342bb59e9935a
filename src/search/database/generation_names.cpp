/*
 * Builds names by string work alone, without touching the disk: each starts with a dot and the
 * base name, through hidden(), and numberOf reads back what directory() writes.
 */
#include "search/database/generation_names.h"

namespace vx::generations {

namespace {

std::string hidden(std::string_view baseName, std::string_view suffix) {
    std::string name = ".";
    name += baseName;
    name += suffix;
    return name;
}

}  // namespace

std::string currentLink(std::string_view baseName) { return hidden(baseName, ".current"); }

std::string directory(std::string_view baseName, std::uint64_t number) {
    return hidden(baseName, ".gen-") + std::to_string(number);
}

std::optional<std::uint64_t> numberOf(std::string_view baseName, std::string_view name) {
    const std::string prefix = hidden(baseName, ".gen-");
    // A bare prefix with no digits is turned away too; it would otherwise read as generation 0.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::uint64_t number = 0;
    for (char c : name.substr(prefix.size())) {
        // Tested before multiplying, so that number * 10 plus a digit cannot wrap; the last six
        // values up to UINT64_MAX are refused as well.
        if (c < '0' || c > '9' || number > (UINT64_MAX - 9) / 10) return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return number;
}

std::string plainLinkTarget(std::string_view baseName, std::string_view extension) {
    // The target is relative, so it resolves from the directory the link lies in.
    std::string target = currentLink(baseName);
    target += '/';
    target += baseName;
    target += extension;
    return target;
}

std::string lockFile(std::string_view baseName) { return hidden(baseName, ".lock"); }

std::string workDirectoryPrefix(std::string_view baseName) { return hidden(baseName, ".mkdb-"); }

std::string newLink(std::string_view baseName) { return hidden(baseName, ".new-link"); }

}  // namespace vx::generations
