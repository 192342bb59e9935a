#include "search/tables/sic_index.h"

#include <algorithm>
#include <cstring>

#include "base/byte_reader.h"
#include "search/records/keyed_record_file.h"

namespace vx {

namespace {

constexpr std::uint32_t kPostingBytes = 4;

bool separatesCodes(char c) { return c == ' ' || c == ','; }

// The first code of a SIC text: blanks and commas separate codes.
std::string_view firstCode(const char* text, std::size_t length) {
    std::size_t begin = 0;
    while (begin < length && separatesCodes(text[begin])) ++begin;
    std::size_t end = begin;
    while (end < length && !separatesCodes(text[end])) ++end;
    return {text + begin, end - begin};
}

// The key text of an entry: the bytes before its NUL (all of them when a
// damaged entry has none).
std::span<const unsigned char> codeOf(std::span<const unsigned char> entry) {
    auto nul = std::find(entry.begin(), entry.end(), 0);
    return entry.first(static_cast<std::size_t>(nul - entry.begin()));
}

bool beginsWithCode(std::span<const unsigned char> entry, std::string_view code) {
    std::span<const unsigned char> text = codeOf(entry);
    return text.size() >= code.size() && (code.empty() || std::memcmp(text.data(), code.data(), code.size()) == 0);
}

bool sameCode(std::span<const unsigned char> entry, const BudgetString& code) {
    std::span<const unsigned char> text = codeOf(entry);
    return text.size() == code.size() && (code.empty() || std::memcmp(text.data(), code.data(), code.size()) == 0);
}

}  // namespace

SicIndex::SicIndex(std::unique_ptr<KeyedRecordFile> file) : cursor_(std::move(file)) {}

SicIndex::~SicIndex() = default;

bool SicIndex::enterEntry(std::int32_t entryNumber, bool atLastPosting) {
    if (!cursor_.load(entryNumber)) return false;
    std::span<const unsigned char> bytes = cursor_.bytes();
    const std::size_t first = codeOf(bytes).size() + 1;
    if (first + kPostingBytes > bytes.size()) {
        // An entry without postings ends the walk until the next start.
        positioned_ = false;
        return false;
    }
    postingsBegin_ = static_cast<std::uint32_t>(first);
    postingsCount_ = static_cast<std::uint32_t>((bytes.size() - first) / kPostingBytes);
    ordinal_ = atLastPosting ? postingsCount_ - 1 : 0;
    positioned_ = true;
    return true;
}

std::int32_t SicIndex::currentPosting() const {
    const std::uint32_t value = bigEndianAt(cursor_.bytes(), postingsBegin_ + ordinal_ * kPostingBytes, kPostingBytes);
    // A value above the largest record number is damage, and would read as a
    // negative record number: it ends the walk, as the end of the postings does.
    if (value > 0x7FFFFFFFu) return -1;
    return static_cast<std::int32_t>(value);
}

std::int32_t SicIndex::start(const ListingRecord& query) {
    positioned_ = false;
    startEntry_ = -1;
    std::string_view code = firstCode(query.sicCodes, strnlen(query.sicCodes, sizeof query.sicCodes));
    std::int32_t entry = cursor_.find({reinterpret_cast<const unsigned char*>(code.data()), code.size()});
    if (entry < 0) return -1;
    std::span<const unsigned char> found = codeOf(cursor_.peek(entry));
    if (found.size() < code.size() || (!code.empty() && std::memcmp(found.data(), code.data(), code.size()) != 0)) {
        return -1;
    }
    code_.assign(reinterpret_cast<const char*>(found.data()), found.size());
    if (!enterEntry(entry, false)) return -1;
    startEntry_ = entry;
    return currentPosting();
}

std::int32_t SicIndex::next() {
    if (!positioned_) return -1;
    if (ordinal_ + 1 < postingsCount_) {
        ++ordinal_;
        return currentPosting();
    }
    const std::int32_t following = cursor_.entryNumber() + 1;
    if (following >= cursor_.count() || !sameCode(cursor_.peek(following), code_)) return -1;
    return enterEntry(following, false) ? currentPosting() : -1;
}

std::int32_t SicIndex::previous() {
    if (!positioned_) return -1;
    if (ordinal_ > 0) {
        --ordinal_;
        return currentPosting();
    }
    const std::int32_t preceding = cursor_.entryNumber() - 1;
    if (preceding < startEntry_) return -1;
    return enterEntry(preceding, true) ? currentPosting() : -1;
}

std::int32_t SicIndex::seekAtLeast(std::int32_t recordNumber) {
    if (startEntry_ < 0 || !enterEntry(startEntry_, false)) return -1;
    std::int32_t posting = currentPosting();
    while (posting != -1 && posting < recordNumber) posting = next();
    return posting;
}

BudgetVector<std::int32_t> SicIndex::postingsOfCodesBeginning(const ListingRecord& query) {
    BudgetVector<std::int32_t> postings;
    std::string_view code = firstCode(query.sicCodes, strnlen(query.sicCodes, sizeof query.sicCodes));
    std::int32_t entry = cursor_.find({reinterpret_cast<const unsigned char*>(code.data()), code.size()});
    // The entries of all codes that begin with the text follow each other.
    for (; entry >= 0 && entry < cursor_.count(); ++entry) {
        std::span<const unsigned char> bytes = cursor_.peek(entry);
        if (!beginsWithCode(bytes, code)) break;
        ByteReader reader(bytes, codeOf(bytes).size() + 1);
        while (reader.remaining() >= kPostingBytes) {
            const std::uint32_t value = reader.u32();
            // Damage, as in the walk of one code: the code's postings end here.
            if (value > 0x7FFFFFFFu) break;
            postings.push_back(static_cast<std::int32_t>(value));
        }
    }
    std::sort(postings.begin(), postings.end());
    postings.erase(std::unique(postings.begin(), postings.end()), postings.end());
    return postings;
}

}  // namespace vx
