#include "tools/gen/census_vocabulary.h"

#include "tools/gen/census_name_text.h"
#include "tools/gen/word_lists.h"

namespace vx::gen {

namespace {

// Power-law exponents of the draws by rank, fitted to the census's shares
// of the first name of each list: SMITH 1.0 % of surnames, JAMES 3.3 % of
// men's names, MARY 2.6 % of women's.
constexpr double kSurnameExponent = 0.7;
constexpr double kMaleExponent = 0.65;
constexpr double kFemaleExponent = 0.7;
// TREMBLAY, the first of the French-Canadian list, is about one in twenty
// of the names of that list that a Quebec directory holds.
constexpr double kFrenchExponent = 0.4;

// How many surnames in ten thousand take a marked spelling: each of the five
// as often as it came up in the small vocabulary (0.17 %).
constexpr std::uint32_t kMarkedShare = 85;

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!line.empty()) {
            result.push_back(line);
        }
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return result;
}

std::uint32_t sizeOf(std::span<const std::string_view> list) { return static_cast<std::uint32_t>(list.size()); }

}  // namespace

CensusVocabulary::CensusVocabulary(int format)
    : canadian_(format == 3),
      surnames_(lines(censusSurnameText())),
      maleNames_(lines(censusMaleNameText())),
      femaleNames_(lines(censusFemaleNameText())),
      surnamePicker_(sizeOf(surnames_), kSurnameExponent),
      malePicker_(sizeOf(maleNames_), kMaleExponent),
      femalePicker_(sizeOf(femaleNames_), kFemaleExponent),
      frenchPicker_(sizeOf(frenchCanadianSurnames()), kFrenchExponent) {}

// The top fifty French-Canadian surnames are about a fifth of the people
// of Quebec, fewer in New Brunswick and few elsewhere.
std::uint32_t CensusVocabulary::frenchShare(std::string_view province) {
    if (province == "QC") {
        return 2000;
    }
    if (province == "NB") {
        return 700;
    }
    return 100;
}

std::string_view CensusVocabulary::surname(Random& random, std::string_view region) const {
    const std::uint32_t roll = random.below(10000);
    if (roll < kMarkedShare) {
        const auto marked = markedSurnames();
        return marked[random.below(sizeOf(marked))];
    }
    if (canadian_ && roll < kMarkedShare + frenchShare(region)) {
        return frenchCanadianSurnames()[frenchPicker_.pick(random)];
    }
    return surnames_[surnamePicker_.pick(random)];
}

std::string_view CensusVocabulary::firstName(Random& random, Sex sex) const {
    if (sex == Sex::male) {
        return maleNames_[malePicker_.pick(random)];
    }
    return femaleNames_[femalePicker_.pick(random)];
}

}  // namespace vx::gen
