// The file a database keeps beside its other files for searches by sound
// and spelling: the distinct first words of its listings' names, the record
// numbers of each word's listings (as runs: listings sort by name, so one
// word's listings usually stand together), and the words of each Double
// Metaphone code. Readers that do not know the file never open it; the
// database's other files are the same with or without it.
//
// Layout, every number a big-endian 32-bit value unless said otherwise:
//
//   header (kHeaderBytes):
//     magic "VXSOUNDS", version, 0,
//     identity (64 bits, the build this file belongs to, see buildIdentity),
//     listings, words, runs, codes, code entries, word text bytes
//   word text offsets   words + 1 values into the word text
//   word run starts     words + 1 values into the runs
//   runs                runs x (first record, listings)
//   codes               codes x 4 bytes, a code padded with NUL, sorted
//   code word starts    codes + 1 values into the code entries
//   code entries        word numbers, ascending within a code
//   word text           the words one after another, sorted by their bytes
//
// The file is exactly that long; anything else is not this file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "search/database/file_format.h"

namespace vx {

inline constexpr char kSoundIndexMagic[8] = {'V', 'X', 'S', 'O', 'U', 'N', 'D', 'S'};
inline constexpr std::uint32_t kSoundIndexVersion = 1;
inline constexpr std::size_t kSoundIndexHeaderBytes = 8 + 4 + 4 + 8 + 6 * 4;
inline constexpr std::size_t kCodeBytes = 4;

struct SoundIndexCounts {
    std::uint32_t listings = 0;
    std::uint32_t words = 0;
    std::uint32_t runs = 0;
    std::uint32_t codes = 0;
    std::uint32_t codeEntries = 0;
    std::uint32_t wordTextBytes = 0;

    // Where each section starts, and the whole file's length.
    std::uint64_t wordTextOffsetsAt() const { return kSoundIndexHeaderBytes; }
    std::uint64_t wordRunStartsAt() const { return wordTextOffsetsAt() + 4 * (std::uint64_t{words} + 1); }
    std::uint64_t runsAt() const { return wordRunStartsAt() + 4 * (std::uint64_t{words} + 1); }
    std::uint64_t codesAt() const { return runsAt() + 8 * std::uint64_t{runs}; }
    std::uint64_t codeWordStartsAt() const { return codesAt() + kCodeBytes * std::uint64_t{codes}; }
    std::uint64_t codeEntriesAt() const { return codeWordStartsAt() + 4 * (std::uint64_t{codes} + 1); }
    std::uint64_t wordTextAt() const { return codeEntriesAt() + 4 * std::uint64_t{codeEntries}; }
    std::uint64_t fileBytes() const { return wordTextAt() + wordTextBytes; }
};

// Which build of a database the files at these host paths are: a digest of
// the whole information file, the main file's length and its first and last
// 64 KiB. A rebuild changes the information file's layout numbers or the
// main file's bytes, so a sound index left from another build (or copied
// from another database) does not carry this identity. None when a file
// cannot be read.
std::optional<std::uint64_t> buildIdentity(const std::string& infoPath, const std::string& mainPath);

}  // namespace vx
