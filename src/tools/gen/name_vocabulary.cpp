/*
 * Chooses which set of names a generator draws from and hands it over as a newly made,
 * caller-owned object.
 */
#include "tools/gen/name_vocabulary.h"

#include "tools/gen/census_vocabulary.h"
#include "tools/gen/small_vocabulary.h"

namespace vx::gen {

std::unique_ptr<NameVocabulary> makeVocabulary(VocabularyKind kind, int format) {
    if (kind == VocabularyKind::small) {
        return std::make_unique<SmallVocabulary>();
    }
    return std::make_unique<CensusVocabulary>(format);
}

}  // namespace vx::gen
