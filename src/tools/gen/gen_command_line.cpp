#include "tools/gen/gen_command_line.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string>

namespace vx::gen {

namespace {

std::optional<std::uint64_t> number(std::string_view text) {
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct GivenOptions {
    bool count = false;
    bool seed = false;
};

}  // namespace

CommandLine genCommandLine(GenOptions& options) {
    auto given = std::make_shared<GivenOptions>();
    CommandLine line("vorlaxen-gen", "--count N --seed S [OPTION]...",
                     "Writes made-up listings as CSV on standard output, in the layout vorlaxen-mkdb\n"
                     "reads, for tests, benchmarks and the demo databases.");
    line.section("Options:")
        .option("count", 'c', "N", "how many listings to write",
                [&options, given](std::string_view value) -> std::string {
                    std::optional<std::uint64_t> count = number(value);
                    if (!count) return "--count takes a number";
                    options.count = *count;
                    given->count = true;
                    return {};
                })
        .option("seed", 's', "S", "the seed of the made-up listings: the same seed gives the same ones",
                [&options, given](std::string_view value) -> std::string {
                    std::optional<std::uint64_t> seed = number(value);
                    if (!seed) return "--seed takes a number";
                    options.seed = *seed;
                    given->seed = true;
                    return {};
                })
        .option("format", 'f', "1|2|3",
                "the database format the listings are for (default 2): 1 residential only, 3 "
                "with Canadian postal codes",
                [&options](std::string_view value) -> std::string {
                    std::optional<std::uint64_t> format = number(value);
                    if (!format || *format < 1 || *format > 3) return "--format must be 1, 2 or 3";
                    options.format = static_cast<int>(*format);
                    return {};
                })
        .option("vocabulary", 0, "census|small",
                "where the names come from (default census): the census's surnames and first "
                "names by how common they are, or small, a couple of hundred surnames and a "
                "hundred first names",
                [&options](std::string_view value) -> std::string {
                    if (value == "census") {
                        options.vocabulary = VocabularyKind::census;
                    } else if (value == "small") {
                        options.vocabulary = VocabularyKind::small;
                    } else {
                        return "--vocabulary must be census or small";
                    }
                    return {};
                });
    line.check([given]() -> std::string {
            if (!given->count) return "--count is needed: how many listings to write";
            if (!given->seed) return "--seed is needed: the seed of the made-up listings";
            return {};
        })
        .epilogue(
            "Exit status: 0 when every listing was written, 1 when writing failed, 2 on a\n"
            "usage error.\n");
    return line;
}

}  // namespace vx::gen
