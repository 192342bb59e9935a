// The keyed record file with its nine layout numbers and its bytes from the
// input: records read in any order are the same bytes, reads outside the
// file give -1, and a search answers a record number inside the file.
//
// Input: the nine numbers (4 bytes each, big-endian), then the file.
#include <cstdint>
#include <vector>

#include "base/memory_stream.h"
#include "keyed_file_input.h"

using namespace vx;

namespace {

using Record = std::vector<unsigned char>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startUp();
    std::span<const std::uint8_t> input(data, size);
    const KeyedRecordFile::Parameters parameters = fuzz::takeParameters(input);
    KeyedRecordFile file;
    const bool opened = file.open(std::make_unique<MemoryStream>(input), parameters);
    const std::int32_t count = file.count();
    VX_FUZZ_CHECK(count >= 0);
    VX_FUZZ_CHECK(!opened || count == parameters.recordCount);
    VX_FUZZ_CHECK(file.read(-1) == -1 && file.read(count) == -1);

    // In record order, as scans read, then backwards and by search.
    const std::int32_t reads = std::min<std::int32_t>(count, 3000);
    std::vector<Record> forward(static_cast<std::size_t>(reads));
    std::vector<bool> readable(static_cast<std::size_t>(reads));
    for (std::int32_t n = 0; n < reads; ++n) {
        const std::int32_t got = file.read(n);
        VX_FUZZ_CHECK(got == n || got == -1);
        readable[n] = got == n;
        if (got == n) forward[n].assign(file.record().begin(), file.record().end());
    }
    for (std::int32_t n = reads; n-- > 0;) {
        const std::int32_t got = file.read(n);
        VX_FUZZ_CHECK((got == n) == readable[n]);
        if (got == n) VX_FUZZ_CHECK(Record(file.record().begin(), file.record().end()) == forward[n]);
    }
    for (std::int32_t n = 0; n < reads; n += 1 + reads / 50) {
        if (!readable[n]) continue;
        const Record key = forward[n];
        const std::int32_t found = file.find(key.data(), static_cast<std::uint32_t>(key.size()));
        VX_FUZZ_CHECK(found >= -1 && found < count);
        if (found >= 0) {
            // The answer is the record that the find rebuilt: reading it
            // again gives the same bytes.
            const Record answer(file.record().begin(), file.record().end());
            if (file.read(found) == found) VX_FUZZ_CHECK(Record(file.record().begin(), file.record().end()) == answer);
        }
    }
    return 0;
}
