#include "tools/mkdb/sound_index_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <numeric>

#include "base/byte_writer.h"
#include "search/listing_record.h"
#include "search/sounds/double_metaphone.h"
#include "search/sounds/sound_index_format.h"
#include "search/sounds/sounds_like_name.h"
#include "tools/mkdb/build_failure.h"

namespace vx::mkdb {

namespace {

// The name as a reader decodes it: the leading bytes with their top bit
// set, cut to the record field, the top bits cleared.
std::string decodedName(std::string_view record) {
    std::string name;
    for (char c : record) {
        if ((static_cast<unsigned char>(c) & 0x80) == 0 || name.size() == sizeof(ListingRecord::name) - 1) break;
        name.push_back(static_cast<char>(c & 0x7F));
    }
    return name;
}

class BigEndianFile {
public:
    explicit BigEndianFile(const std::string& path) : path_(path), file_(std::fopen(path.c_str(), "wb")) {
        if (file_ == nullptr) failed();
    }
    ~BigEndianFile() {
        if (file_ != nullptr) std::fclose(file_);
    }
    void bytes(const void* data, std::size_t size) {
        if (size != 0 && std::fwrite(data, 1, size, file_) != size) failed();
        written_ += size;
    }
    void u32(std::uint32_t value) {
        unsigned char b[4];
        ByteWriter(b).u32(value);
        bytes(b, sizeof b);
    }
    std::uint64_t close() {
        const int result = std::fclose(file_);
        file_ = nullptr;
        if (result != 0) failed();
        return written_;
    }

private:
    [[noreturn]] void failed() { fail("cannot write " + path_ + ": " + std::strerror(errno)); }

    std::string path_;
    std::FILE* file_;
    std::uint64_t written_ = 0;
};

struct CodeEntry {
    char code[kCodeBytes];
    std::uint32_t word;
    bool operator<(const CodeEntry& other) const {
        const int order = std::memcmp(code, other.code, kCodeBytes);
        return order != 0 ? order < 0 : word < other.word;
    }
};

void addCode(const std::string& code, std::uint32_t word, std::vector<CodeEntry>& entries) {
    if (code.empty()) return;
    CodeEntry entry{{}, word};
    std::memcpy(entry.code, code.data(), std::min(code.size(), kCodeBytes));
    entries.push_back(entry);
}

}  // namespace

void SoundIndexWriter::add(std::uint32_t recordNumber, std::string_view record) {
    const std::string name = decodedName(record);
    const std::string_view word = firstWordOf(name);
    // Listings sort by name, so a word's listings mostly follow each other.
    if (!runs_.empty()) {
        Run& last = runs_.back();
        if (last.first + last.count == recordNumber && wordOf(last) == word) {
            ++last.count;
            return;
        }
    }
    std::uint32_t textAt = static_cast<std::uint32_t>(text_.size());
    if (!runs_.empty() && wordOf(runs_.back()) == word) {
        textAt = runs_.back().textAt;
    } else {
        text_ += word;
    }
    runs_.push_back({textAt, static_cast<std::uint32_t>(word.size()), recordNumber, 1});
}

std::uint64_t SoundIndexWriter::write(const std::string& path, std::uint64_t identity, std::uint32_t listings) const {
    // The runs in word order, each word's runs by record number.
    std::vector<std::uint32_t> order(runs_.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return wordOf(runs_[a]) < wordOf(runs_[b]); });

    std::vector<std::string_view> words;
    std::vector<std::uint32_t> wordRunStarts;
    for (std::uint32_t r = 0; r < order.size(); ++r) {
        const std::string_view word = wordOf(runs_[order[r]]);
        if (words.empty() || words.back() != word) {
            words.push_back(word);
            wordRunStarts.push_back(r);
        }
    }
    wordRunStarts.push_back(static_cast<std::uint32_t>(order.size()));

    std::vector<CodeEntry> entries;
    for (std::uint32_t w = 0; w < words.size(); ++w) {
        const PhoneticCodes codes = doubleMetaphone(words[w]);
        addCode(codes.primary, w, entries);
        if (codes.alternate != codes.primary) addCode(codes.alternate, w, entries);
    }
    std::sort(entries.begin(), entries.end());

    SoundIndexCounts counts;
    counts.listings = listings;
    counts.words = static_cast<std::uint32_t>(words.size());
    counts.runs = static_cast<std::uint32_t>(order.size());
    counts.codeEntries = static_cast<std::uint32_t>(entries.size());
    std::vector<std::uint32_t> codeStarts;
    for (std::uint32_t e = 0; e < entries.size(); ++e) {
        if (e == 0 || std::memcmp(entries[e].code, entries[e - 1].code, kCodeBytes) != 0) codeStarts.push_back(e);
    }
    counts.codes = static_cast<std::uint32_t>(codeStarts.size());
    codeStarts.push_back(counts.codeEntries);
    std::uint64_t textBytes = 0;
    for (std::string_view word : words) textBytes += word.size();
    counts.wordTextBytes = static_cast<std::uint32_t>(textBytes);

    BigEndianFile file(path);
    file.bytes(kSoundIndexMagic, sizeof kSoundIndexMagic);
    file.u32(kSoundIndexVersion);
    file.u32(0);
    file.u32(static_cast<std::uint32_t>(identity >> 32));
    file.u32(static_cast<std::uint32_t>(identity));
    for (std::uint32_t value : {counts.listings, counts.words, counts.runs, counts.codes, counts.codeEntries,
                                counts.wordTextBytes}) {
        file.u32(value);
    }
    std::uint32_t textAt = 0;
    for (std::string_view word : words) {
        file.u32(textAt);
        textAt += static_cast<std::uint32_t>(word.size());
    }
    file.u32(textAt);
    for (std::uint32_t start : wordRunStarts) file.u32(start);
    for (std::uint32_t r : order) {
        file.u32(runs_[r].first);
        file.u32(runs_[r].count);
    }
    for (std::uint32_t start : codeStarts) {
        if (start < entries.size()) file.bytes(entries[start].code, kCodeBytes);
    }
    for (std::uint32_t start : codeStarts) file.u32(start);
    for (const CodeEntry& entry : entries) file.u32(entry.word);
    for (std::string_view word : words) file.bytes(word.data(), word.size());
    const std::uint64_t written = file.close();
    if (written != counts.fileBytes()) fail("cannot write " + path + ": the sound index came out the wrong size");
    return written;
}

}  // namespace vx::mkdb
