// A table held whole in memory: every entry back to back in one block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/info_file.h"
#include "base/memory.h"
#include "search/tables/string_table.h"

namespace vx {

class KeyedRecordFile;

class MemoryStringTable : public StringTable {
public:
    // Reads every record of the table file (parameters under fileNumber in
    // info) through a plain unbuffered file stream; the file is closed again
    // before this returns. A missing or unusable file gives an empty table.
    static std::unique_ptr<MemoryStringTable> load(std::string logicalName, const InfoFile& info,
                                                   std::uint16_t fileNumber);

    // Copies every record of an open keyed record file, in record order.
    static std::unique_ptr<MemoryStringTable> fromRecords(KeyedRecordFile& file);

    // A sorted table of width-byte columns cut from each entry of source at
    // offset (each with a NUL added; an entry too short for the column gives
    // zero bytes for what is missing). Duplicates stay. The entry numbers no
    // longer match the source's: the result only tells whether a key occurs.
    static std::unique_ptr<MemoryStringTable> keyColumn(StringTable& source, std::uint32_t offset, std::uint32_t width);

    std::int32_t find(std::string_view key, std::int32_t& first, std::int32_t& last) override;
    const char* get(std::int32_t index) override;
    std::span<const unsigned char> entry(std::int32_t index) override;
    std::int32_t lastIndex() const override;
    // Held whole and never changed once made: any thread may read it.
    StringTable* sharedForReading() override { return this; }

private:
    struct Slot {
        std::uint32_t offset;  // into bytes_
        std::uint32_t length;
    };

    MemoryStringTable() = default;
    void append(std::span<const unsigned char> bytes);
    void sortSlots();
    std::span<const unsigned char> bytesOf(const Slot& slot) const;

    BudgetVector<unsigned char> bytes_;  // entries back to back, each followed by a NUL
    BudgetVector<Slot> slots_;
};

}  // namespace vx
