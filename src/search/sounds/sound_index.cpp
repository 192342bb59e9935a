/*
 * Opens a sound index after checking its header and finds the listings whose first word is close
 * to a typed one. A search collects word numbers from a binary search of the code table and from a
 * walk over the sorted words, removes repeats, and turns each word into runs of records. Numbers
 * in the tables are read through number(), which gives zero outside the mapping, and the ranges
 * they form are then clamped or rejected against the header's counts. The object owns the mapping,
 * so a view from word() must not outlive it.
 */
#include "search/sounds/sound_index.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/byte_reader.h"

namespace vx {

namespace {

// Closes the file on every way out of open. The mapping stays valid after its descriptor is
// closed.
struct Descriptor {
    explicit Descriptor(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int fd;
};

// The identity fills bytes 16 to 23, high half first.
std::uint64_t identityAt(std::span<const unsigned char> header) {
    return (std::uint64_t{bigEndianAt(header, 16, 4)} << 32) | bigEndianAt(header, 20, 4);
}

// The counts a header gives, when the magic and version are this file's.
std::optional<SoundIndexCounts> countsOf(std::span<const unsigned char> header) {
    if (header.size() < kSoundIndexHeaderBytes ||
        std::memcmp(header.data(), kSoundIndexMagic, sizeof kSoundIndexMagic) != 0 ||
        bigEndianAt(header, 8, 4) != kSoundIndexVersion) {
        return std::nullopt;
    }
    // Byte 24 follows the identity. The reads must keep the order in which the format lists the
    // counts.
    ByteReader reader(header, 24);
    SoundIndexCounts counts;
    counts.listings = reader.u32();
    counts.words = reader.u32();
    counts.runs = reader.u32();
    counts.codes = reader.u32();
    counts.codeEntries = reader.u32();
    counts.wordTextBytes = reader.u32();
    return counts;
}

// The table of a spelling walk: row d holds the distances from the typed
// word's leading parts to the first d letters of the word at hand.
class DistanceRows {
public:
    DistanceRows(std::string_view typed, std::size_t deepest) : typed_(typed), width_(typed.size() + 1) {
        cells_.resize(width_ * (deepest + 1));
        // Row 0 compares no letters of the word with j typed letters, which costs j insertions.
        for (std::size_t j = 0; j < width_; ++j) cells_[j] = j;
    }

    // Fills row depth + 1 for the word's letter at depth; gives the row's
    // smallest distance.
    std::size_t extend(std::string_view word, std::size_t depth) {
        const std::size_t i = depth + 1;
        std::size_t* row = &cells_[i * width_];
        const std::size_t* above = row - width_;
        // Row 1 has no row two above it, so transpositions can start only with the word's second
        // letter.
        const std::size_t* twoAbove = i > 1 ? above - width_ : nullptr;
        const char letter = word[depth];
        row[0] = i;
        std::size_t smallest = i;
        for (std::size_t j = 1; j < width_; ++j) {
            std::size_t best =
                std::min({above[j] + 1, row[j - 1] + 1, above[j - 1] + (letter == typed_[j - 1] ? 0 : 1)});
            // Swapped neighbours cost one edit on top of the cell two rows up and two columns
            // left. For typed SMIHT and the word SMITH, row 5, column 5 becomes twoAbove[3] + 1 =
            // 1, where substitutions alone would give 2.
            if (twoAbove != nullptr && j > 1 && letter == typed_[j - 2] && word[depth - 1] == typed_[j - 1]) {
                best = std::min(best, twoAbove[j - 2] + 1);
            }
            row[j] = best;
            smallest = std::min(smallest, best);
        }
        // No later row can go below this value, which is what lets the walk stop early. A
        // transposition cannot get round it either, since above[j - 1] is already at most
        // twoAbove[j - 2] + 1.
        return smallest;
    }

    // The last column stands for the whole typed word. Rows up to depth must already be filled for
    // the word at hand.
    std::size_t distanceAt(std::size_t depth) const { return cells_[depth * width_ + width_ - 1]; }

private:
    std::string_view typed_;
    std::size_t width_;
    std::vector<std::size_t> cells_;
};

std::size_t commonPrefix(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

}  // namespace

std::unique_ptr<SoundIndex> SoundIndex::open(const std::string& path, std::uint64_t identity, std::int32_t listings) {
    Descriptor file(path);
    struct stat info {};
    if (file.fd < 0 || ::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    const auto size = static_cast<std::size_t>(info.st_size);
    // Mapping a length of zero fails, and the header span below needs this many bytes.
    if (size < kSoundIndexHeaderBytes) return nullptr;
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.fd, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto* bytes = static_cast<const unsigned char*>(mapped);
    const std::span<const unsigned char> header(bytes, kSoundIndexHeaderBytes);
    const std::optional<SoundIndexCounts> counts = countsOf(header);
    // The length must agree exactly with the counts, so a truncated file is refused here. No
    // object owns the mapping yet, so this branch has to release it itself.
    if (!counts || identityAt(header) != identity || counts->listings != static_cast<std::uint32_t>(listings) ||
        counts->fileBytes() != size) {
        ::munmap(mapped, size);
        return nullptr;
    }
    return std::unique_ptr<SoundIndex>(new SoundIndex(bytes, size, *counts));
}

SoundIndex::SoundIndex(const unsigned char* bytes, std::size_t size, const SoundIndexCounts& counts)
    : bytes_(bytes), size_(size), counts_(counts) {}

SoundIndex::~SoundIndex() { ::munmap(const_cast<unsigned char*>(bytes_), size_); }

std::uint32_t SoundIndex::number(std::uint64_t at) const {
    // Subtracting from size_ instead of adding to at avoids wraparound. The zero returned here
    // looks the same as a stored zero.
    if (at > size_ || size_ - at < 4) return 0;
    return bigEndianAt({bytes_, size_}, static_cast<std::size_t>(at), 4);
}

std::string_view SoundIndex::word(std::uint32_t i) const {
    if (i >= counts_.words) return {};
    // Word i lies between offsets i and i + 1, which is why the table holds one value more than
    // there are words. Offsets that run backwards or past the text give an empty word.
    const std::uint32_t from = number(counts_.wordTextOffsetsAt() + 4 * std::uint64_t{i});
    const std::uint32_t to = number(counts_.wordTextOffsetsAt() + 4 * (std::uint64_t{i} + 1));
    if (from > to || to > counts_.wordTextBytes) return {};
    return {reinterpret_cast<const char*>(bytes_ + counts_.wordTextAt() + from), to - from};
}

void SoundIndex::addWordsOfCode(const std::string& code, std::vector<std::uint32_t>& words) const {
    if (code.empty() || code.size() > kCodeBytes) return;
    // Padding the key with NUL to the stored width makes memcmp order it as the table is sorted: a
    // code KN is compared as K, N, NUL, NUL.
    unsigned char key[kCodeBytes] = {};
    std::memcpy(key, code.data(), code.size());
    const unsigned char* codes = bytes_ + counts_.codesAt();
    std::uint32_t low = 0;
    std::uint32_t high = counts_.codes;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (std::memcmp(codes + kCodeBytes * middle, key, kCodeBytes) < 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // low is now the first code not below the key. It may be one past the table, so that is tested
    // before any bytes are compared.
    if (low == counts_.codes || std::memcmp(codes + kCodeBytes * low, key, kCodeBytes) != 0) return;
    const std::uint32_t first = number(counts_.codeWordStartsAt() + 4 * std::uint64_t{low});
    const std::uint32_t end =
        std::min(number(counts_.codeWordStartsAt() + 4 * (std::uint64_t{low} + 1)), counts_.codeEntries);
    for (std::uint32_t k = first; k < end; ++k) {
        const std::uint32_t word = number(counts_.codeEntriesAt() + 4 * std::uint64_t{k});
        if (word < counts_.words) words.push_back(word);
    }
}

// Word i must begin with the prefix, and the words must be in byte order so that those sharing it
// stand together. Searching from i + 1 makes the result greater than i, so the caller's walk
// always advances.
std::uint32_t SoundIndex::pastPrefix(std::uint32_t i, std::string_view prefix) const {
    std::uint32_t low = i + 1;
    std::uint32_t high = counts_.words;
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        if (word(middle).starts_with(prefix)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

// A walk over the sorted words as over a trie: the rows for the letters a
// word shares with the word before are kept, and once a row is wholly above
// the bound every word with that beginning is passed over at once.
void SoundIndex::addWordsNear(const SoundsLikeName& name, std::vector<std::uint32_t>& words) const {
    const std::string_view typed = name.word();
    const std::size_t bound = name.spellingBound();
    // In row typed.size() + bound + 1 even the last column costs at least bound + 1, so no deeper
    // row is needed. For 5 letters and a bound of 1 that is row 7.
    const std::size_t deepest = typed.size() + bound + 1;
    DistanceRows rows(typed, deepest);
    std::string_view previous;
    std::size_t filled = 0;  // rows 0..filled hold the previous word's first letters
    for (std::uint32_t i = 0; i < counts_.words;) {
        const std::string_view word = this->word(i);
        // Row d depends only on the word's first d letters, so going from SMITH to SMYTH keeps
        // rows 0 to 2 and refills from the third letter.
        std::size_t depth = std::min(commonPrefix(previous, word), filled);
        bool passedOver = false;
        while (depth < word.size()) {
            // The depth test comes first because extend would otherwise write beyond the table.
            if (depth + 1 > deepest || rows.extend(word, depth) > bound) {
                passedOver = true;
                break;
            }
            ++depth;
        }
        previous = word;
        filled = depth;
        if (passedOver) {
            // The prefix includes the letter whose row failed. With SMITH typed and a bound of 1,
            // row 2 of ABC has a minimum of 2, so every word beginning with AB is skipped.
            i = pastPrefix(i, word.substr(0, depth + 1));
            continue;
        }
        // A small row minimum shows only that some leading part of the typed word is near. SM
        // against SMITH has a minimum of 0 but a distance of 3.
        if (rows.distanceAt(word.size()) <= bound) words.push_back(i);
        ++i;
    }
}

void SoundIndex::addRunsOf(std::uint32_t word, std::vector<RecordRun>& runs) const {
    const std::uint32_t first = number(counts_.wordRunStartsAt() + 4 * std::uint64_t{word});
    const std::uint32_t end = std::min(number(counts_.wordRunStartsAt() + 4 * (std::uint64_t{word} + 1)), counts_.runs);
    for (std::uint32_t r = first; r < end; ++r) {
        const std::uint32_t start = number(counts_.runsAt() + 8 * std::uint64_t{r});
        const std::uint32_t count = number(counts_.runsAt() + 8 * std::uint64_t{r} + 4);
        // Checking start first keeps the subtraction from wrapping. With 100 listings, a run of 20
        // from record 90 is dropped whole, not shortened.
        if (start >= counts_.listings || count > counts_.listings - start) continue;
        runs.push_back({static_cast<std::int32_t>(start), static_cast<std::int32_t>(count)});
    }
}

RecordRuns SoundIndex::candidates(const SoundsLikeName& name) const {
    std::vector<std::uint32_t> words;
    addWordsOfCode(name.codes().primary, words);
    if (name.codes().alternate != name.codes().primary) addWordsOfCode(name.codes().alternate, words);
    addWordsNear(name, words);
    // A word may match by both codes and by spelling. Sorting brings its repeats together, as
    // unique drops only neighbours, so its runs are read once.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::vector<RecordRun> runs;
    for (std::uint32_t word : words) addRunsOf(word, runs);
    return RecordRuns(std::move(runs));
}

}  // namespace vx
