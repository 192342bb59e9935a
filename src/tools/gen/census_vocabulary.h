// The census vocabulary: the 88,799 surnames and the men's and women's
// first names of the 1990 US census (names/), drawn by rank with shares
// close to the census's own, so that the most common surname takes about
// 1 % of the listings and at ten million listings nearly every surname of
// the list occurs.
//
// The census spells names with the letters A-Z only. So that names with an
// apostrophe, a blank or a hyphen (O'BRIEN, VAN DER BERG) still occur, a
// few such surnames are drawn now and then beside the list; and Canadian
// listings draw French-Canadian surnames as often as the province speaks
// French.
#pragma once

#include <string_view>
#include <vector>

#include "tools/gen/name_vocabulary.h"

namespace vx::gen {

class CensusVocabulary final : public NameVocabulary {
public:
    explicit CensusVocabulary(int format);

    std::string_view surname(Random& random, std::string_view region) const override;
    std::string_view firstName(Random& random, Sex sex) const override;

private:
    // One share per ten thousand surnames drawn: the French-Canadian share
    // of a province's surnames.
    static std::uint32_t frenchShare(std::string_view province);

    bool canadian_;
    std::vector<std::string_view> surnames_;
    std::vector<std::string_view> maleNames_;
    std::vector<std::string_view> femaleNames_;
    ZipfPicker surnamePicker_;
    ZipfPicker malePicker_;
    ZipfPicker femalePicker_;
    ZipfPicker frenchPicker_;
};

}  // namespace vx::gen
