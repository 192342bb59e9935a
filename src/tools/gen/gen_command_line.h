// The command line of vorlaxen-gen, read into one plain structure.
#pragma once

#include <cstdint>

#include "base/command_line.h"
#include "tools/gen/name_vocabulary.h"

namespace vx::gen {

struct GenOptions {
    std::uint64_t count = 0;                             // --count: how many listings
    std::uint64_t seed = 0;                              // --seed: the same seed gives the same listings
    int format = 2;                                      // --format: the database format they are made for
    VocabularyKind vocabulary = VocabularyKind::census;  // --vocabulary: where the names come from
};

// vorlaxen-gen's options, each filling options as it is read; options must
// outlive the command line. The check after reading asks for --count and
// --seed.
CommandLine genCommandLine(GenOptions& options);

}  // namespace vx::gen
