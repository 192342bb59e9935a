/*
 * Turns the first words of listing names into a file that leads from a phonetic code to words and
 * from each word to its runs of record numbers. Records arrive in order through add, which keeps
 * one open run in memory and spills it to a scratch file when the next record doesn't extend it.
 * At the end, write reads the runs back, groups them by word, derives the codes and puts out
 * big-endian tables that refer to one another by position. Those positions hold only if every
 * table is written in the order in which it was counted.
 */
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
#include "tools/mkdb/staging_directory.h"

namespace vx::mkdb {

namespace {

// The name as a reader decodes it: the leading bytes with their top bit
// set, cut to the record field, the top bits cleared.
std::string decodedName(std::string_view record) {
    std::string name;
    for (char c : record) {
        // A byte with its top bit clear ends the name, and so does a name one byte short of the
        // field. The bytes C1 C2 20 give "AB".
        if ((static_cast<unsigned char>(c) & 0x80) == 0 || name.size() == sizeof(ListingRecord::name) - 1) break;
        name.push_back(static_cast<char>(c & 0x7F));
    }
    return name;
}

// Counts what it writes, so that the caller can check the finished size against the tables it
// planned.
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
        // Cleared before the result is looked at, since a stream may not be closed twice, even
        // after a failed fclose, and the destructor closes whatever is still set.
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
    // Equal codes are ordered by word, so the words listed under one code ascend.
    bool operator<(const CodeEntry& other) const {
        const int order = std::memcmp(code, other.code, kCodeBytes);
        return order != 0 ? order < 0 : word < other.word;
    }
};

void addCode(const std::string& code, std::uint32_t word, std::vector<CodeEntry>& entries) {
    if (code.empty()) return;
    // The array starts zeroed, so a code shorter than kCodeBytes is padded with zeros and memcmp
    // can compare the full width. A longer one is cut.
    CodeEntry entry{{}, word};
    std::memcpy(entry.code, code.data(), std::min(code.size(), kCodeBytes));
    entries.push_back(entry);
}

}  // namespace

SoundIndexWriter::SoundIndexWriter(std::string scratchPath) : scratchPath_(std::move(scratchPath)) {}

SoundIndexWriter::~SoundIndexWriter() {
    if (scratch_ != nullptr) std::fclose(scratch_);
    StagingDirectory::removeScratchFile(scratchPath_);
}

void SoundIndexWriter::failScratch(const char* what) const {
    fail(std::string("cannot ") + what + " " + scratchPath_ + ": " + std::strerror(errno));
}

// Records 5, 6 and 7 with the same first word become one run, first 5 and count 3. Another word,
// or a gap in the numbers, closes the run and opens a new one.
void SoundIndexWriter::add(std::uint32_t recordNumber, std::string_view record) {
    const std::string name = decodedName(record);
    const std::string_view word = firstWordOf(name);
    // Listings sort by name, so a word's listings mostly follow each other.
    if (openCount_ != 0 && openFirst_ + openCount_ == recordNumber && openWord_ == word) {
        ++openCount_;
        return;
    }
    spillOpenRun();
    openWord_.assign(word);
    openFirst_ = recordNumber;
    openCount_ = 1;
}

void SoundIndexWriter::spillOpenRun() {
    if (openCount_ == 0) return;
    if (scratch_ == nullptr) {
        scratch_ = std::fopen(scratchPath_.c_str(), "wb");
        if (scratch_ == nullptr) failScratch("write");
    }
    // In this machine's order: the file lives only as long as the build.
    const std::uint32_t head[3] = {openFirst_, openCount_, static_cast<std::uint32_t>(openWord_.size())};
    // An empty word writes its head alone: fwrite returns 0 for an item of size 0, which would
    // otherwise look like a failure.
    if (std::fwrite(head, sizeof head, 1, scratch_) != 1 ||
        (!openWord_.empty() && std::fwrite(openWord_.data(), openWord_.size(), 1, scratch_) != 1)) {
        failScratch("write");
    }
    ++spilledRuns_;
    openCount_ = 0;
}

// Only the run just before is compared, so a word that returns after a different one gets a second
// copy of its text. That does no harm to the grouping in write, which compares the text and not
// its place.
void SoundIndexWriter::keep(std::string_view word, std::uint32_t first, std::uint32_t count) {
    // A word met again after a run of others keeps its one copy of the text.
    std::uint32_t textAt = static_cast<std::uint32_t>(text_.size());
    if (!runs_.empty() && wordOf(runs_.back()) == word) {
        textAt = runs_.back().textAt;
    } else {
        text_ += word;
    }
    runs_.push_back({textAt, static_cast<std::uint32_t>(word.size()), first, count});
}

void SoundIndexWriter::readBackRuns() {
    // The last run is still open in memory and would be missing from the index without this. If no
    // record was ever added there is no scratch file, and runs_ stays empty.
    spillOpenRun();
    if (scratch_ == nullptr) return;
    // Buffered bytes may reach the disk only here, so a full disk can show up first as a failed
    // fclose.
    if (std::fclose(scratch_) != 0) {
        scratch_ = nullptr;
        failScratch("write");
    }
    scratch_ = std::fopen(scratchPath_.c_str(), "rb");
    if (scratch_ == nullptr) failScratch("read");
    runs_.reserve(spilledRuns_);
    std::string word;
    for (std::uint32_t r = 0; r < spilledRuns_; ++r) {
        std::uint32_t head[3];
        if (std::fread(head, sizeof head, 1, scratch_) != 1) failScratch("read");
        word.resize(head[2]);
        if (!word.empty() && std::fread(word.data(), word.size(), 1, scratch_) != 1) failScratch("read");
        keep(word, head[0], head[1]);
    }
    std::fclose(scratch_);
    scratch_ = nullptr;
    StagingDirectory::removeScratchFile(scratchPath_);
}

std::uint64_t SoundIndexWriter::write(const std::string& path, std::uint64_t identity, std::uint32_t listings) {
    readBackRuns();
    // The runs in word order, each word's runs by record number. Records
    // sort by name, which mostly puts their first words in order already;
    // only when it does not are the runs ordered through a table.
    std::vector<std::uint32_t> order;
    auto byWord = [&](const Run& a, const Run& b) { return wordOf(a) < wordOf(b); };
    if (!std::is_sorted(runs_.begin(), runs_.end(), byWord)) {
        order.resize(runs_.size());
        std::iota(order.begin(), order.end(), 0u);
        // Must be stable: runs were kept in record order, and equal words have to stay in it.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return byWord(runs_[a], runs_[b]); });
    }
    // An empty order table means that the runs already stand in word order.
    auto runAt = [&](std::uint32_t r) -> const Run& { return runs_[order.empty() ? r : order[r]]; };
    const auto runCount = static_cast<std::uint32_t>(runs_.size());

    // Each word is its first run's; the tables are sized once, as the
    // build's memory is counted.
    std::uint32_t wordCount = 0;
    // For runs with the words ADAMS, ADAMS, BAKER this counts 2 words, and wordRunStarts below
    // becomes 0, 2, 3.
    for (std::uint32_t r = 0; r < runCount; ++r) {
        wordCount += r == 0 || wordOf(runAt(r)) != wordOf(runAt(r - 1));
    }
    std::vector<std::uint32_t> wordRunStarts;
    wordRunStarts.reserve(wordCount + 1);
    for (std::uint32_t r = 0; r < runCount; ++r) {
        if (r == 0 || wordOf(runAt(r)) != wordOf(runAt(r - 1))) wordRunStarts.push_back(r);
    }
    // The closing entry lets the runs of word w be read as the range from start w up to start w +
    // 1, the last word included.
    wordRunStarts.push_back(runCount);
    auto wordAt = [&](std::uint32_t w) { return wordOf(runAt(wordRunStarts[w])); };

    std::vector<CodeEntry> entries;
    // A word gives at most two entries, its primary and its alternate code.
    entries.reserve(2 * static_cast<std::size_t>(wordCount));
    for (std::uint32_t w = 0; w < wordCount; ++w) {
        const PhoneticCodes codes = doubleMetaphone(wordAt(w));
        addCode(codes.primary, w, entries);
        // Equal codes are added once, or the word would be listed twice under that code.
        if (codes.alternate != codes.primary) addCode(codes.alternate, w, entries);
    }
    std::sort(entries.begin(), entries.end());

    SoundIndexCounts counts;
    counts.listings = listings;
    counts.words = wordCount;
    counts.runs = runCount;
    counts.codeEntries = static_cast<std::uint32_t>(entries.size());
    std::vector<std::uint32_t> codeStarts;
    for (std::uint32_t e = 0; e < entries.size(); ++e) {
        if (e == 0 || std::memcmp(entries[e].code, entries[e - 1].code, kCodeBytes) != 0) codeStarts.push_back(e);
    }
    // Taken before the closing entry is appended, which is not a code.
    counts.codes = static_cast<std::uint32_t>(codeStarts.size());
    codeStarts.push_back(counts.codeEntries);
    std::uint64_t textBytes = 0;
    for (std::uint32_t w = 0; w < wordCount; ++w) textBytes += wordAt(w).size();
    counts.wordTextBytes = static_cast<std::uint32_t>(textBytes);

    BigEndianFile file(path);
    file.bytes(kSoundIndexMagic, sizeof kSoundIndexMagic);
    file.u32(kSoundIndexVersion);
    file.u32(0);
    file.u32(static_cast<std::uint32_t>(identity >> 32));
    file.u32(static_cast<std::uint32_t>(identity));
    for (std::uint32_t value :
         {counts.listings, counts.words, counts.runs, counts.codes, counts.codeEntries, counts.wordTextBytes}) {
        file.u32(value);
    }
    // Offsets are counted afresh instead of taken from Run::textAt, because the file holds each
    // word once and in word order. Words of 5 and 3 bytes give 0, 5 and the closing 8.
    std::uint32_t textAt = 0;
    for (std::uint32_t w = 0; w < wordCount; ++w) {
        file.u32(textAt);
        textAt += static_cast<std::uint32_t>(wordAt(w).size());
    }
    file.u32(textAt);
    for (std::uint32_t start : wordRunStarts) file.u32(start);
    for (std::uint32_t r = 0; r < runCount; ++r) {
        file.u32(runAt(r).first);
        file.u32(runAt(r).count);
    }
    for (std::uint32_t start : codeStarts) {
        // The closing start equals entries.size() and has no code to write; the test also covers
        // an index without any codes.
        if (start < entries.size()) file.bytes(entries[start].code, kCodeBytes);
    }
    for (std::uint32_t start : codeStarts) file.u32(start);
    // The word's position in word order, which is also its index in the offset and run-start
    // tables.
    for (const CodeEntry& entry : entries) file.u32(entry.word);
    for (std::uint32_t w = 0; w < wordCount; ++w) file.bytes(wordAt(w).data(), wordAt(w).size());
    const std::uint64_t written = file.close();
    // Catches a table written with more or fewer entries than the counts in the header promise.
    if (written != counts.fileBytes()) fail("cannot write " + path + ": the sound index came out the wrong size");
    return written;
}

}  // namespace vx::mkdb
