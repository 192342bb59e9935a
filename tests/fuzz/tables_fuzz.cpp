// The string tables and the phone, address and SIC index walks over a
// keyed record file made from the input. A table gives the same entries
// whether held in memory or read from disk (an entry that cannot be read is
// empty in memory and absent on disk), its texts end with a NUL after the
// entry's bytes, and searches answer runs inside the table; an index walk
// answers record numbers or -1 and always ends.
//
// Input: one byte choosing the reader, the nine layout numbers (4 bytes
// each, big-endian), then the file.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "base/memory_stream.h"
#include "keyed_file_input.h"
#include "search/tables/address_index.h"
#include "search/tables/disk_string_table.h"
#include "search/tables/memory_string_table.h"
#include "search/tables/phone_index.h"
#include "search/tables/sic_index.h"

using namespace vx;

namespace {

std::unique_ptr<KeyedRecordFile> openFile(std::span<const std::uint8_t> input) {
    const KeyedRecordFile::Parameters parameters = fuzz::takeParameters(input);
    auto file = std::make_unique<KeyedRecordFile>();
    file->open(std::make_unique<MemoryStream>(input), parameters);
    return file;
}

const std::string kKeys[] = {std::string(), "A", "M", "802", "7216", "SALEM", std::string("\xff\xff", 2)};

void checkFind(StringTable& table, const std::string& key) {
    std::int32_t first = -2, last = -2;
    const std::int32_t answer = table.find(key, first, last);
    VX_FUZZ_CHECK(answer == last);
    VX_FUZZ_CHECK((first == -1 && last == -1) || (0 <= first && first <= last && last <= table.lastIndex()));
}

void exerciseTables(std::span<const std::uint8_t> input) {
    std::unique_ptr<KeyedRecordFile> forMemory = openFile(input);
    std::unique_ptr<MemoryStringTable> memory = MemoryStringTable::fromRecords(*forMemory);
    DiskStringTable disk(openFile(input));
    VX_FUZZ_CHECK(memory->lastIndex() == disk.lastIndex());
    const std::int32_t last = std::min<std::int32_t>(disk.lastIndex(), 3000);
    for (std::int32_t i = -1; i <= last + 1; ++i) {
        const std::span<const unsigned char> held = memory->entry(i);
        const std::vector<unsigned char> heldBytes(held.begin(), held.end());
        const std::span<const unsigned char> read = disk.entry(i);
        if (read.data() != nullptr) {
            VX_FUZZ_CHECK(std::vector<unsigned char>(read.begin(), read.end()) == heldBytes);
        } else {
            VX_FUZZ_CHECK(heldBytes.empty());
        }
        if (const char* text = memory->get(i)) {
            VX_FUZZ_CHECK(text[heldBytes.size()] == '\0');
            VX_FUZZ_CHECK(heldBytes.empty() || std::memcmp(text, heldBytes.data(), heldBytes.size()) == 0);
        } else {
            VX_FUZZ_CHECK(i < 0 || i > memory->lastIndex());
        }
    }
    for (const std::string& key : kKeys) {
        checkFind(*memory, key);
        checkFind(disk, key);
    }
}

// At most this many steps each way; a walk of a damaged index must end
// well before, or the loop it would be in shows as a timeout.
constexpr int kSteps = 200;

void walk(PostingIndex& index, const ListingRecord& query) {
    std::int32_t at = index.start(query);
    VX_FUZZ_CHECK(at >= -1);
    for (int i = 0; i < kSteps && at != -1; ++i) {
        at = index.next();
        VX_FUZZ_CHECK(at >= -1);
    }
    for (int i = 0; i < kSteps; ++i) {
        at = index.previous();
        VX_FUZZ_CHECK(at >= -1);
        if (at == -1) break;
    }
}

ListingRecord query(const char* phone, const char* city, const char* street, std::uint32_t house, const char* sic,
                    std::int32_t recordNumber) {
    ListingRecord q;
    q.clear();
    setField(q.phone, phone);
    setField(q.city, city);
    setField(q.street, street);
    setField(q.sicCodes, sic);
    q.setHouseNumber(house);
    q.setRecordNumber(recordNumber);
    return q;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startUp();
    if (size == 0) return 0;
    std::span<const std::uint8_t> input(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0: exerciseTables(input); break;
    case 1: {
        PhoneIndex phones(openFile(input));
        for (const char* phone : {"", "802", "8023110697"}) walk(phones, query(phone, "", "", 0, "", -1));
        walk(phones, query("802", "", "", 0, "", 5));
        break;
    }
    case 2: {
        AddressIndex addresses(openFile(input));
        walk(addresses, query("", "", "", 0, "", -1));
        walk(addresses, query("", "QUINCY", "ZEPHYR LAKE DR", 40, "", -1));
        walk(addresses, query("", "QUINCY", "", 0, "", 7));
        break;
    }
    case 3: {
        SicIndex sics(openFile(input));
        for (const char* sic : {"", "72", "5812"}) walk(sics, query("", "", "", 0, sic, -1));
        sics.seekAtLeast(100);
        VX_FUZZ_CHECK(sics.previous() >= -1);
        break;
    }
    }
    return 0;
}
