// Information file layout (numbers big-endian): N = entries + 1; N directory
// records of section (16 bits), item (16 bits) and data offset (32 bits), the
// last one a terminator 0xFFFF 0xFFFF whose offset is the file's length; then
// the entries' data back to back from offset 8N + 4.
#include "base/info_file.h"

#include <cstring>

#include "base/byte_reader.h"
#include "base/byte_stream.h"
#include "base/byte_writer.h"
#include "base/fatal.h"
#include "base/logical_names.h"
#include "base/platform/files.h"
#include "base/sort_search.h"

namespace vx {
namespace {

constexpr std::uint32_t kStreamBuffer = 4096;

struct Key {
    std::uint16_t section;
    std::uint16_t item;
};

int compareKeyWithEntry(const void* key, const void* element, void*) {
    const auto* k = static_cast<const Key*>(key);
    const auto* e = static_cast<const InfoFile::Entry*>(element);
    if (k->section != e->section) return k->section < e->section ? -1 : 1;
    if (k->item != e->item) return k->item < e->item ? -1 : 1;
    return 0;
}

// True when the directory and the data it describes lie inside the file
// and the offsets never decrease; anything else is not an information file.
bool wellFormed(std::span<const unsigned char> bytes) {
    ByteReader reader(bytes);
    std::uint64_t records = reader.u32();
    if (reader.failed() || records == 0) return false;
    std::uint64_t dataStart = 8 * records + 4;
    if (dataStart > bytes.size()) return false;
    const std::uint32_t first = bigEndianAt(bytes, 8, 4);
    std::uint32_t previous = first;
    for (std::uint64_t i = 1; i < records; ++i) {
        std::uint32_t offset = bigEndianAt(bytes, 8 + 8 * i, 4);
        if (offset < previous) return false;
        previous = offset;
    }
    std::uint64_t dataLength = previous - first;
    return dataStart + dataLength <= bytes.size();
}

}  // namespace

InfoFile::InfoFile(std::optional<std::string> logicalName) : name_(std::move(logicalName)) {
    if (!name_) return;
    std::unique_ptr<ByteStream> stream = openStream(*name_, kStreamBuffer, OpenMode::Read);
    if (!stream || stream->length() == 0) return;
    const std::uint32_t length = stream->length();
    BudgetVector<unsigned char> bytes(length);
    stream->readBlock(bytes.data(), length);
    stream.reset();
    if (!wellFormed(bytes)) return;

    ByteReader directory(bytes);
    const std::uint32_t count = directory.u32() - 1;
    entries_.reserve(count);
    // The stored offsets give only the lengths; the data follow one another.
    ByteReader data(bytes, 8 * (count + 1) + 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry entry{static_cast<std::uint16_t>(directory.u16()), static_cast<std::uint16_t>(directory.u16()), {}};
        std::uint32_t offset = directory.u32();
        std::uint32_t size = bigEndianAt(bytes, directory.offset() + 4, 4) - offset;
        std::span<const unsigned char> value = data.bytes(size);
        entry.data.assign(value.begin(), value.end());
        entries_.push_back(std::move(entry));
    }
}

const InfoFile::Entry* InfoFile::entryOf(std::uint16_t section, std::uint16_t item) const {
    Key key{section, item};
    SearchResult at = binarySearch(&key, entries_.data(), entries_.size(), sizeof(Entry), compareKeyWithEntry);
    return at.found ? &entries_[at.index] : nullptr;
}

std::span<const unsigned char> InfoFile::find(std::uint16_t section, std::uint16_t item) const {
    const Entry* entry = entryOf(section, item);
    if (entry == nullptr) return {};
    return std::span<const unsigned char>(entry->data.data(), entry->data.size());
}

bool InfoFile::has(std::uint16_t section, std::uint16_t item) const { return entryOf(section, item) != nullptr; }

std::uint32_t InfoFile::getNumber(std::uint16_t section, std::uint16_t item, std::uint32_t fallback) const {
    std::span<const unsigned char> value = find(section, item);
    // No writer stores a number in fewer than 4 bytes; such a value counts as absent.
    if (value.size() < 4) return fallback;
    return bigEndianAt(value, 0, 4);
}

std::optional<std::string> InfoFile::getString(std::uint16_t section, std::uint16_t item) const {
    const Entry* entry = entryOf(section, item);
    if (entry == nullptr) return std::nullopt;
    const BudgetVector<unsigned char>& value = entry->data;
    std::size_t end = 0;
    while (end < value.size() && value[end] != 0) ++end;
    return std::string(reinterpret_cast<const char*>(value.data()), end);
}

void InfoFile::put(std::uint16_t section, std::uint16_t item, std::span<const unsigned char> bytes) {
    Key key{section, item};
    SearchResult at = binarySearch(&key, entries_.data(), entries_.size(), sizeof(Entry), compareKeyWithEntry);
    if (at.found) {
        entries_[at.index].data.assign(bytes.begin(), bytes.end());
        return;
    }
    Entry entry{section, item, {}};
    entry.data.assign(bytes.begin(), bytes.end());
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at.index), std::move(entry));
}

void InfoFile::setNumber(std::uint16_t section, std::uint16_t item, std::uint32_t value) {
    unsigned char bytes[4];
    ByteWriter(bytes).u32(value);
    put(section, item, bytes);
}

void InfoFile::setString(std::uint16_t section, std::uint16_t item, std::string_view text) {
    BudgetVector<unsigned char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    put(section, item, bytes);
}

BudgetVector<unsigned char> InfoFile::serialize() const {
    const std::uint32_t records = count() + 1;
    BudgetVector<unsigned char> out;
    std::uint32_t offset = 8 * records + 4;
    std::uint32_t total = offset;
    for (const Entry& entry : entries_) total += static_cast<std::uint32_t>(entry.data.size());
    out.reserve(total);
    auto writer = appendingTo(out);
    writer.u32(records);
    for (const Entry& entry : entries_) {
        writer.u16(entry.section);
        writer.u16(entry.item);
        writer.u32(offset);
        offset += static_cast<std::uint32_t>(entry.data.size());
    }
    writer.u16(0xFFFF);
    writer.u16(0xFFFF);
    writer.u32(offset);
    for (const Entry& entry : entries_) writer.bytes(entry.data);
    return out;
}

void InfoFile::save(std::optional<std::string> newLogicalName) {
    if (newLogicalName) name_ = std::move(newLogicalName);
    std::string name = name_.value_or(std::string());
    // The new contents go to a temporary file that then replaces the old one,
    // so a crash or a full disk leaves the previous file whole.
    std::optional<std::string> host = hostPathOf(name);
    BudgetVector<unsigned char> bytes = serialize();
    if (!host || !platform::replaceFile(*host, bytes)) {
        std::string message = "ERROR: Could not write to file: " + name + "\n";
        fatalExit(message.c_str());
    }
}

}  // namespace vx
