// The small vocabulary: a couple of hundred surnames and about a hundred
// first names, with the marked spellings (O'BRIEN, VAN DER BERG) among
// them. Tests that need names from a short, known list ask for it.
#pragma once

#include "tools/gen/name_vocabulary.h"

namespace vx::gen {

class SmallVocabulary final : public NameVocabulary {
public:
    SmallVocabulary();

    std::string_view surname(Random& random, std::string_view region) const override;
    std::string_view firstName(Random& random, Sex sex) const override;

private:
    ZipfPicker surnamePicker_;
    ZipfPicker firstNamePicker_;
};

}  // namespace vx::gen
