#include "search/tables/disk_string_table.h"

#include <cstring>

#include "base/byte_stream.h"
#include "base/memory_stream.h"
#include "search/records/keyed_record_file.h"

namespace vx {

std::unique_ptr<DiskStringTable> DiskStringTable::open(std::string logicalName, const InfoFile& info,
                                                       std::uint16_t fileNumber, Backing backing) {
    std::unique_ptr<ByteStream> stream;
    if (backing == Backing::Memory) {
        stream = std::make_unique<MemoryStream>(std::move(logicalName));
    } else {
        stream = openStream(std::move(logicalName), 0, OpenMode::Read);
    }
    auto file = std::make_unique<KeyedRecordFile>();
    file->open(std::move(stream), info, fileNumber);
    return std::make_unique<DiskStringTable>(std::move(file));
}

DiskStringTable::DiskStringTable(std::unique_ptr<KeyedRecordFile> file) : file_(std::move(file)) {}

DiskStringTable::~DiskStringTable() = default;

std::int32_t DiskStringTable::find(std::string_view key, std::int32_t& first, std::int32_t& last) {
    first = last = -1;
    auto beginsWithKey = [&] {
        std::span<const unsigned char> record = file_->record();
        return record.size() >= key.size() && (key.empty() || std::memcmp(record.data(), key.data(), key.size()) == 0);
    };
    std::int32_t n = file_->find(key.data(), static_cast<std::uint32_t>(key.size()));
    if (n < 0 || !beginsWithKey()) return -1;
    first = n;
    while (file_->read(n + 1) == n + 1 && beginsWithKey()) ++n;
    last = n;
    return last;
}

const char* DiskStringTable::get(std::int32_t index) {
    std::span<const unsigned char> record = entry(index);
    if (record.data() == nullptr) return nullptr;
    // The copy adds the NUL that get promises even for an entry without one.
    current_.assign(record.begin(), record.end());
    current_.push_back(0);
    return reinterpret_cast<const char*>(current_.data());
}

// The record as the file rebuilt it: no copy, since entry adds no NUL.
std::span<const unsigned char> DiskStringTable::entry(std::int32_t index) {
    if (index < 0 || file_->read(index) != index) return {};
    return file_->record();
}

std::int32_t DiskStringTable::lastIndex() const { return file_->count() - 1; }

}  // namespace vx
