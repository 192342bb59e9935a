#include "tools/mkdb/info_file_writer.h"

namespace vx::mkdb {

namespace {
void putU16(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}
void putU32(std::vector<unsigned char>& out, std::uint32_t value) {
    putU16(out, value >> 16);
    putU16(out, value & 0xFFFF);
}
}  // namespace

void InfoFileWriter::setNumber(std::uint16_t section, std::uint16_t item, std::uint32_t value) {
    std::vector<unsigned char> bytes;
    putU32(bytes, value);
    values_[{section, item}] = std::move(bytes);
}

std::vector<unsigned char> InfoFileWriter::bytes() const {
    const auto records = static_cast<std::uint32_t>(values_.size() + 1);
    std::vector<unsigned char> out;
    putU32(out, records);
    std::uint32_t offset = 8 * records + 4;
    for (const auto& [key, value] : values_) {
        putU16(out, key.first);
        putU16(out, key.second);
        putU32(out, offset);
        offset += static_cast<std::uint32_t>(value.size());
    }
    putU16(out, 0xFFFF);
    putU16(out, 0xFFFF);
    putU32(out, offset);
    for (const auto& entry : values_) {
        out.insert(out.end(), entry.second.begin(), entry.second.end());
    }
    return out;
}

}  // namespace vx::mkdb
