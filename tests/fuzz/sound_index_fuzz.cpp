// The sound index of the searches by sound and spelling, read from any
// bytes. The input is the file itself: its own header gives the identity
// and listing count the reader is asked for, so a file whose counts fit its
// length is opened. Whatever its sections hold, every candidate is a
// record number below the listing count, the runs are sorted and apart,
// and every word lies inside the file.
#include <cstdint>
#include <string>

#include "base/byte_reader.h"
#include "fuzz_support.h"
#include "search/sounds/sound_index.h"

using namespace vx;

namespace {

const char* const kTyped[] = {"SMITH", "SMYTHE J", "A", "ZZZZZZZZZZ", "KATHERINE", "O'BRIEN", "1"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startUp();
    const std::span<const std::uint8_t> input(data, size);
    const std::filesystem::path path = fuzz::scratchFolder() / "FUZZ.SLX";
    fuzz::writeFile(path, input);
    const std::uint64_t identity = (std::uint64_t{bigEndianAt(input, 16, 4)} << 32) | bigEndianAt(input, 20, 4);
    const auto listings = static_cast<std::int32_t>(bigEndianAt(input, 24, 4) & 0x7FFFFFFF);
    const std::unique_ptr<SoundIndex> index = SoundIndex::open(path.string(), identity, listings);
    if (!index) return 0;
    // The words are read from the mapped file: none is longer than it.
    for (std::uint32_t i = 0; i < index->wordCount() && i < 64; ++i) VX_FUZZ_CHECK(index->word(i).size() <= size);
    for (const char* typed : kTyped) {
        const RecordRuns runs = index->candidates(*SoundsLikeName::fromTyped(typed));
        std::int64_t end = -1;
        for (const RecordRun& run : runs.runs()) {
            VX_FUZZ_CHECK(run.count > 0 && run.first > end && std::int64_t{run.first} + run.count <= listings);
            end = std::int64_t{run.first} + run.count;
        }
    }
    return 0;
}
