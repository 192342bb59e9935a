#include "search/tables/memory_string_table.h"

#include <algorithm>
#include <cstring>

#include "base/byte_stream.h"
#include "base/sort_search.h"
#include "search/records/keyed_record_file.h"

namespace vx {

std::unique_ptr<MemoryStringTable> MemoryStringTable::load(std::string logicalName, const InfoFile& info,
                                                           std::uint16_t fileNumber) {
    KeyedRecordFile file;
    file.open(openStream(std::move(logicalName), 0, OpenMode::Read), info, fileNumber);
    return fromRecords(file);
}

std::unique_ptr<MemoryStringTable> MemoryStringTable::fromRecords(KeyedRecordFile& file) {
    std::unique_ptr<MemoryStringTable> table(new MemoryStringTable);
    const std::int32_t count = file.count();
    table->slots_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    // A first pass sizes the bytes, so that they are taken once: growing a
    // budgeted vector copies its bytes one by one.
    std::size_t total = 0;
    for (std::int32_t n = 0; n < count; ++n) total += (file.read(n) == n ? file.record().size() : 0) + 1;
    table->bytes_.reserve(total);
    for (std::int32_t n = 0; n < count; ++n) {
        // A record that does not decode keeps its place as an empty entry, so
        // the entry numbers of the others stay right.
        if (file.read(n) == n) {
            table->append(file.record());
        } else {
            table->append({});
        }
    }
    return table;
}

std::unique_ptr<MemoryStringTable> MemoryStringTable::keyColumn(StringTable& source, std::uint32_t offset,
                                                                std::uint32_t width) {
    std::unique_ptr<MemoryStringTable> table(new MemoryStringTable);
    BudgetVector<unsigned char> column(width + 1);
    const std::int32_t last = source.lastIndex();
    for (std::int32_t i = 0; i <= last; ++i) {
        std::span<const unsigned char> entry = source.entry(i);
        std::fill(column.begin(), column.end(), 0);
        if (entry.size() > offset) {
            std::size_t available = std::min<std::size_t>(width, entry.size() - offset);
            std::memcpy(column.data(), entry.data() + offset, available);
        }
        table->append(column);
    }
    table->sortSlots();
    return table;
}

void MemoryStringTable::append(std::span<const unsigned char> bytes) {
    Slot slot{static_cast<std::uint32_t>(bytes_.size()), static_cast<std::uint32_t>(bytes.size())};
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    bytes_.push_back(0);
    slots_.push_back(slot);
}

std::span<const unsigned char> MemoryStringTable::bytesOf(const Slot& slot) const {
    return {bytes_.data() + slot.offset, slot.length};
}

void MemoryStringTable::sortSlots() {
    auto compare = [](const void* a, const void* b, void* context) {
        const auto* table = static_cast<const MemoryStringTable*>(context);
        return compareRecords(table->bytesOf(*static_cast<const Slot*>(a)),
                              table->bytesOf(*static_cast<const Slot*>(b)));
    };
    sortElements(slots_.data(), slots_.size(), sizeof(Slot), compare, this);
}

std::int32_t MemoryStringTable::find(std::string_view key, std::int32_t& first, std::int32_t& last) {
    first = last = -1;
    const std::span<const unsigned char> wanted(reinterpret_cast<const unsigned char*>(key.data()), key.size());
    // The first entry not below the key: an equal one, or the insertion place.
    auto compare = [](const void* k, const void* element, void* context) {
        const auto* table = static_cast<const MemoryStringTable*>(context);
        return compareRecords(*static_cast<const std::span<const unsigned char>*>(k),
                              table->bytesOf(*static_cast<const Slot*>(element)));
    };
    std::size_t index = binarySearch(&wanted, slots_.data(), slots_.size(), sizeof(Slot), compare, this).index;

    auto beginsWithKey = [&](std::size_t i) {
        std::span<const unsigned char> entry = bytesOf(slots_[i]);
        return entry.size() >= wanted.size() && std::equal(wanted.begin(), wanted.end(), entry.begin());
    };
    if (index >= slots_.size() || !beginsWithKey(index)) return -1;
    first = static_cast<std::int32_t>(index);
    while (index + 1 < slots_.size() && beginsWithKey(index + 1)) ++index;
    last = static_cast<std::int32_t>(index);
    return last;
}

const char* MemoryStringTable::get(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= slots_.size()) return nullptr;
    return reinterpret_cast<const char*>(bytes_.data() + slots_[index].offset);
}

std::span<const unsigned char> MemoryStringTable::entry(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= slots_.size()) return {};
    return bytesOf(slots_[index]);
}

std::int32_t MemoryStringTable::lastIndex() const { return static_cast<std::int32_t>(slots_.size()) - 1; }

}  // namespace vx
