#include "tools/gen/small_vocabulary.h"

#include "tools/gen/word_lists.h"

namespace vx::gen {

SmallVocabulary::SmallVocabulary()
    : surnamePicker_(static_cast<std::uint32_t>(surnames().size()), 0.7),
      firstNamePicker_(static_cast<std::uint32_t>(givenNames().size()), 0.6) {}

std::string_view SmallVocabulary::surname(Random& random, std::string_view) const {
    return surnames()[surnamePicker_.pick(random)];
}

// The list mixes men's and women's names, so the sex asked for is not kept.
std::string_view SmallVocabulary::firstName(Random& random, Sex) const {
    return givenNames()[firstNamePicker_.pick(random)];
}

}  // namespace vx::gen
