// Where the words of a generated name come from: the surnames and first
// names that residential names, and business names after a family, are made
// of. Each vocabulary draws by rank, so that a few names are very common and
// a long tail is rare, as in a real directory.
#pragma once

#include <memory>
#include <string_view>

#include "tools/gen/random.h"

namespace vx::gen {

enum class Sex { female, male };

class NameVocabulary {
public:
    virtual ~NameVocabulary() = default;

    // A surname for a listing in the region (its state or province code).
    virtual std::string_view surname(Random& random, std::string_view region) const = 0;
    virtual std::string_view firstName(Random& random, Sex sex) const = 0;
};

enum class VocabularyKind {
    census,  // the census surnames and first names (the default)
    small,   // a few hundred names, as the first generated databases held
};

// The vocabulary for listings of the format (format 3 is Canadian).
std::unique_ptr<NameVocabulary> makeVocabulary(VocabularyKind kind, int format);

}  // namespace vx::gen
