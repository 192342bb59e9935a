/*
 * Splits typed text at its first blank and judges listing names against the two parts. The typed
 * word's codes and spelling bound are worked out once, in fromTyped, and reused for each
 * comparison. A word is tested by equality, then by shared code, then by edit distance, and the
 * rest of the name counts only once the word has matched.
 */
#include "search/sounds/sounds_like_name.h"

#include "search/sounds/edit_distance.h"

namespace vx {

// Without a blank, find gives npos and substr takes the whole name.
std::string_view firstWordOf(std::string_view name) { return name.substr(0, name.find(' ')); }

std::string_view restOfName(std::string_view name) {
    const std::size_t blank = name.find(' ');
    // Only one blank is dropped, so a second one in a row stays at the front of the rest.
    return blank == std::string_view::npos ? std::string_view() : name.substr(blank + 1);
}

std::optional<SoundsLikeName> SoundsLikeName::fromTyped(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    SoundsLikeName name;
    name.word_ = std::string(firstWordOf(text));
    name.rest_ = std::string(restOfName(text));
    // Blanks after the last word ask for nothing more.
    while (!name.rest_.empty() && name.rest_.back() == ' ') name.rest_.pop_back();
    name.codes_ = doubleMetaphone(name.word_);
    name.spellingBound_ = vx::spellingBound(name.word_.size());
    return name;
}

bool SoundsLikeName::wordMatches(std::string_view listingWord) const {
    // An equal word is accepted before any codes are computed for it.
    if (listingWord == word_) return true;
    return wordMatches(listingWord, doubleMetaphone(listingWord));
}

bool SoundsLikeName::wordMatches(std::string_view listingWord, const PhoneticCodes& listingCodes) const {
    return listingWord == word_ || shareCode(codes_, listingCodes) ||
           withinEditDistance(word_, listingWord, spellingBound_);
}

bool SoundsLikeName::restMatches(std::string_view listingName) const {
    return rest_.empty() || restOfName(listingName).starts_with(rest_);
}

bool SoundsLikeMatcher::matches(std::string_view listingName) {
    const std::string_view word = firstWordOf(listingName);
    // The flag is needed because lastWord_ starts empty, and a name that begins with a blank has
    // an empty first word too.
    if (!haveLast_ || word != lastWord_) {
        // A copy is kept because the view may not outlive this call.
        lastWord_ = std::string(word);
        lastVerdict_ = name_.wordMatches(word);
        haveLast_ = true;
    }
    return lastVerdict_ && name_.restMatches(listingName);
}

}  // namespace vx
