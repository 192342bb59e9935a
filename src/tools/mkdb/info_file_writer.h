// Writes an information file: values filed under pairs of 16-bit numbers,
// a directory of (section, item, offset) records in ascending key order
// closed by a terminator record, then the values back to back.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vx::mkdb {

class InfoFileWriter {
public:
    void setNumber(std::uint16_t section, std::uint16_t item, std::uint32_t value);
    // The whole file's bytes.
    std::vector<unsigned char> bytes() const;

private:
    std::map<std::pair<std::uint16_t, std::uint16_t>, std::vector<unsigned char>> values_;
};

}  // namespace vx::mkdb
