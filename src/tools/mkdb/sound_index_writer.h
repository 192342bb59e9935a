// Gathers, while the main file is written, the first word of every
// listing's name with the record numbers that carry it, and then writes the
// database's sound index (search/sounds/sound_index_format.h): the words,
// their runs of record numbers, and the words of every Double Metaphone code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vx::mkdb {

class SoundIndexWriter {
public:
    // The runs wait in a scratch file at scratchPath while the main file is
    // written: the indexes' sorts run then and have the memory budget to
    // themselves, and the distinct first words of a large file run into
    // many megabytes.
    explicit SoundIndexWriter(std::string scratchPath);
    ~SoundIndexWriter();
    SoundIndexWriter(const SoundIndexWriter&) = delete;
    SoundIndexWriter& operator=(const SoundIndexWriter&) = delete;

    // Hears of one main-file record, in record order.
    void add(std::uint32_t recordNumber, std::string_view record);

    // Writes the index for a database of `listings` listings whose build has
    // this identity; gives the bytes written. A failure to write is fatal.
    std::uint64_t write(const std::string& path, std::uint64_t identity, std::uint32_t listings);

private:
    // One run of listings that share a first word; the word is in text_.
    struct Run {
        std::uint32_t textAt;
        std::uint32_t length;
        std::uint32_t first;
        std::uint32_t count;
    };
    std::string_view wordOf(const Run& run) const { return std::string_view(text_).substr(run.textAt, run.length); }
    void spillOpenRun();
    void readBackRuns();
    void keep(std::string_view word, std::uint32_t first, std::uint32_t count);
    [[noreturn]] void failScratch(const char* what) const;

    std::string scratchPath_;
    std::FILE* scratch_ = nullptr;
    std::uint32_t spilledRuns_ = 0;
    // The run being gathered, not yet in the scratch file.
    std::string openWord_;
    std::uint32_t openFirst_ = 0;
    std::uint32_t openCount_ = 0;
    // Read back from the scratch file when the index is written.
    std::string text_;
    std::vector<Run> runs_;
};

}  // namespace vx::mkdb
