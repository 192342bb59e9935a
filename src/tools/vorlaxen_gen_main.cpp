// vorlaxen-gen: writes synthetic listings as CSV on standard output, for
// tests, benchmarks and the demo databases.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "tools/gen/gen_command_line.h"
#include "tools/gen/listing_generator.h"

namespace {

// Writes what is buffered; false after telling why it could not.
bool writeOut(const std::string& buffer) {
    if (std::fwrite(buffer.data(), 1, buffer.size(), stdout) == buffer.size() && std::fflush(stdout) == 0) {
        return true;
    }
    std::fprintf(stderr, "vorlaxen-gen: cannot write the listings: %s\n", std::strerror(errno));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    vx::gen::GenOptions options;
    const vx::CommandLine commandLine = vx::gen::genCommandLine(options);
    if (std::optional<int> status = commandLine.parse(argc, argv)) return *status;

    vx::gen::ListingGenerator generator(options.count, options.seed, options.format, options.vocabulary);
    std::string buffer = vx::gen::ListingGenerator::header();
    constexpr std::size_t kFlushAt = 1 << 20;
    buffer.reserve(kFlushAt + 512);
    for (std::uint64_t n = 0; n < options.count; ++n) {
        generator.appendListing(buffer);
        if (buffer.size() >= kFlushAt) {
            if (!writeOut(buffer)) return 1;
            buffer.clear();
        }
    }
    return writeOut(buffer) ? 0 : 1;
}
