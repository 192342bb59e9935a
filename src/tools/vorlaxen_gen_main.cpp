// vorlaxen-gen: writes synthetic listings as CSV on standard output, for
// tests, benchmarks and the demo databases.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "tools/gen/listing_generator.h"

namespace {

void usage() {
    std::fputs("usage: vorlaxen-gen --count N --seed S [--format 1|2|3] [--vocabulary census|small]\n", stderr);
}

bool parseNumber(const char* text, std::uint64_t& value) {
    if (text == nullptr || *text == '\0') {
        return false;
    }
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return *end == '\0' && text[0] != '-';
}

bool parseVocabulary(const char* text, vx::gen::VocabularyKind& kind) {
    const std::string_view name = text == nullptr ? "" : text;
    if (name == "census") {
        kind = vx::gen::VocabularyKind::census;
    } else if (name == "small") {
        kind = vx::gen::VocabularyKind::small;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t count = 0;
    std::uint64_t seed = 0;
    std::uint64_t format = 2;
    vx::gen::VocabularyKind vocabulary = vx::gen::VocabularyKind::census;
    bool haveCount = false;
    bool haveSeed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool ok = false;
        if (arg == "--count") {
            ok = haveCount = parseNumber(value, count);
        } else if (arg == "--seed") {
            ok = haveSeed = parseNumber(value, seed);
        } else if (arg == "--format") {
            ok = parseNumber(value, format) && format >= 1 && format <= 3;
        } else if (arg == "--vocabulary") {
            ok = parseVocabulary(value, vocabulary);
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        if (!ok) {
            std::fprintf(stderr, "vorlaxen-gen: bad or unknown argument '%s'\n", argv[i]);
            usage();
            return 1;
        }
        ++i;
    }
    if (!haveCount || !haveSeed) {
        usage();
        return 1;
    }

    vx::gen::ListingGenerator generator(count, seed, static_cast<int>(format), vocabulary);
    std::string buffer = vx::gen::ListingGenerator::header();
    constexpr std::size_t kFlushAt = 1 << 20;
    buffer.reserve(kFlushAt + 512);
    for (std::uint64_t n = 0; n < count; ++n) {
        generator.appendListing(buffer);
        if (buffer.size() >= kFlushAt) {
            if (std::fwrite(buffer.data(), 1, buffer.size(), stdout) != buffer.size()) {
                return 1;  // the reader went away
            }
            buffer.clear();
        }
    }
    if (std::fwrite(buffer.data(), 1, buffer.size(), stdout) != buffer.size() || std::fflush(stdout) != 0) {
        return 1;
    }
    return 0;
}
