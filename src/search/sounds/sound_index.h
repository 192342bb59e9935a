// Reads a database's sound index (see sound_index_format.h) in place: the
// file is mapped, not read, so a search pays only for the pages it touches.
// Every number taken from the file is checked against the file's bounds
// before it is used, so a damaged file gives wrong answers at worst, never
// a read outside it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/sounds/record_runs.h"
#include "search/sounds/sound_index_format.h"
#include "search/sounds/sounds_like_name.h"

namespace vx {

class SoundIndex {
public:
    // The index at the host path, when it is whole and belongs to the build
    // with this identity and this many listings; null otherwise (no such
    // file, another build's, or not this file at all).
    static std::unique_ptr<SoundIndex> open(const std::string& path, std::uint64_t identity, std::int32_t listings);
    ~SoundIndex();
    SoundIndex(const SoundIndex&) = delete;
    SoundIndex& operator=(const SoundIndex&) = delete;

    // The listings whose first word matches the typed one by sound or by
    // spelling (the rest of the typed name is left to the caller).
    RecordRuns candidates(const SoundsLikeName& name) const;

    std::uint32_t wordCount() const { return counts_.words; }
    std::string_view word(std::uint32_t i) const;

private:
    SoundIndex(const unsigned char* bytes, std::size_t size, const SoundIndexCounts& counts);

    std::uint32_t number(std::uint64_t at) const;
    // The words that share a code with the typed word.
    void addWordsOfCode(const std::string& code, std::vector<std::uint32_t>& words) const;
    // The words within the typed word's spelling bound.
    void addWordsNear(const SoundsLikeName& name, std::vector<std::uint32_t>& words) const;
    // The first word after i that does not begin with the prefix.
    std::uint32_t pastPrefix(std::uint32_t i, std::string_view prefix) const;
    void addRunsOf(std::uint32_t word, std::vector<RecordRun>& runs) const;

    const unsigned char* bytes_;
    std::size_t size_;
    SoundIndexCounts counts_;
};

}  // namespace vx
