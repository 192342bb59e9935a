// The records a scan let through, in record order: each one's number and
// its bytes as rebuilt, so that the caller can test them further without
// reading them from the file a second time. The bytes of all of them sit
// back to back in one buffer.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vx {

class PassedRecords {
public:
    void add(std::int32_t number, std::span<const unsigned char> record) {
        numbers_.push_back(number);
        bytes_.insert(bytes_.end(), record.begin(), record.end());
        ends_.push_back(bytes_.size());
    }

    std::size_t size() const { return numbers_.size(); }
    std::int32_t number(std::size_t i) const { return numbers_[i]; }
    std::span<const unsigned char> record(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return {bytes_.data() + begin, ends_[i] - begin};
    }

    // Gives the memory back, not only the records.
    void release() {
        std::vector<std::int32_t>().swap(numbers_);
        std::vector<unsigned char>().swap(bytes_);
        std::vector<std::size_t>().swap(ends_);
    }

private:
    std::vector<std::int32_t> numbers_;
    std::vector<unsigned char> bytes_;
    std::vector<std::size_t> ends_;
};

}  // namespace vx
