// A table read entry by entry from its keyed record file, which stays open.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/info_file.h"
#include "base/memory.h"
#include "search/tables/string_table.h"

namespace vx {

class KeyedRecordFile;

class DiskStringTable : public StringTable {
public:
    // Where the table's bytes come from: straight from the file, or from a
    // copy of the whole file read into memory once.
    enum class Backing : std::uint8_t { File, Memory };

    // Opens the table file (parameters under fileNumber in info). A missing
    // or unusable file gives an empty table.
    static std::unique_ptr<DiskStringTable> open(std::string logicalName, const InfoFile& info,
                                                 std::uint16_t fileNumber, Backing backing);

    explicit DiskStringTable(std::unique_ptr<KeyedRecordFile> file);
    ~DiskStringTable() override;

    std::int32_t find(std::string_view key, std::int32_t& first, std::int32_t& last) override;
    // The pointers returned by get and entry stay valid until the next call
    // on this table.
    const char* get(std::int32_t index) override;
    std::span<const unsigned char> entry(std::int32_t index) override;
    std::int32_t lastIndex() const override;

private:
    std::unique_ptr<KeyedRecordFile> file_;
    BudgetVector<unsigned char> current_;  // the last entry get gave, with a NUL after it
};

}  // namespace vx
