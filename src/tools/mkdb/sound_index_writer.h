// Gathers, while the main file is written, the first word of every
// listing's name with the record numbers that carry it, and then writes the
// database's sound index (search/sounds/sound_index_format.h): the words,
// their runs of record numbers, and the words of every Double Metaphone code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::mkdb {

class SoundIndexWriter {
public:
    // Hears of one main-file record, in record order.
    void add(std::uint32_t recordNumber, std::string_view record);

    // Writes the index for a database of `listings` listings whose build has
    // this identity; gives the bytes written. A failure to write is fatal.
    std::uint64_t write(const std::string& path, std::uint64_t identity, std::uint32_t listings) const;

private:
    // One run of listings that share a first word; the word is in text_.
    struct Run {
        std::uint32_t textAt;
        std::uint32_t length;
        std::uint32_t first;
        std::uint32_t count;
    };
    std::string_view wordOf(const Run& run) const { return std::string_view(text_).substr(run.textAt, run.length); }

    std::string text_;
    std::vector<Run> runs_;
};

}  // namespace vx::mkdb
