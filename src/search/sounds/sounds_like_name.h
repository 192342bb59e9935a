// A search by sound and spelling: a Name row that begins with "~". The first
// word typed (up to the first blank) is matched against the first word of a
// listing's name, by sound (a shared Double Metaphone code) or by spelling
// (within a small edit distance); the rest typed must begin the rest of the
// listing's name, as a plain name search asks of a whole name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "search/listing_record.h"
#include "search/sounds/double_metaphone.h"

namespace vx {

// The mark that makes a Name row's text a sounds-like search.
inline constexpr char kSoundsLikeMark = '~';

// Whether a form search's query asks for names by sound and spelling.
inline bool isSoundsLikeQuery(const ListingRecord& query) { return query.name[0] == kSoundsLikeMark; }

// The first word of a name: up to its first blank (all of it when it has
// none), so SMYTH-JONES is one word.
std::string_view firstWordOf(std::string_view name);
// What follows the first blank of a name; empty when it has none.
std::string_view restOfName(std::string_view name);

class SoundsLikeName {
public:
    // The typed text after the mark; blanks before the first word are
    // passed over. None when no word is left.
    static std::optional<SoundsLikeName> fromTyped(std::string_view text);

    const std::string& word() const { return word_; }
    const std::string& rest() const { return rest_; }
    const PhoneticCodes& codes() const { return codes_; }
    // How far a listing's word may be spelt from the typed one.
    std::size_t spellingBound() const { return spellingBound_; }

    // Whether a listing's first word matches the typed one, by sound or by
    // spelling.
    bool wordMatches(std::string_view listingWord) const;
    // The same for a listing word whose codes are known.
    bool wordMatches(std::string_view listingWord, const PhoneticCodes& listingCodes) const;
    // Whether the rest typed begins the rest of the listing's name.
    bool restMatches(std::string_view listingName) const;

private:
    std::string word_;
    std::string rest_;
    PhoneticCodes codes_;
    std::size_t spellingBound_ = 0;
};

// Tests listing names one after another, as a scan meets them: names come
// in sorted order, so the first word's verdict is kept while the word
// stays the same and its codes are worked out once per word.
class SoundsLikeMatcher {
public:
    explicit SoundsLikeMatcher(SoundsLikeName name) : name_(std::move(name)) {}

    const SoundsLikeName& name() const { return name_; }
    bool matches(std::string_view listingName);

private:
    SoundsLikeName name_;
    std::string lastWord_;
    bool lastVerdict_ = false;
    bool haveLast_ = false;
};

}  // namespace vx
