// Keeps each distinct text once and numbers the texts in the order they
// first came; counts how often each was added. Millions of listings share a
// few thousand towns and streets, so they carry numbers instead of texts.
#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx::mkdb {

class TextPool {
public:
    // The number of text, adding it when new, and counting one more use.
    std::uint32_t add(std::string_view text);

    std::string_view text(std::uint32_t id) const { return texts_[id]; }
    std::uint32_t uses(std::uint32_t id) const { return uses_[id]; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(texts_.size()); }
    // About what the pool takes in memory, its lookup table included.
    std::uint64_t memoryBytes() const;

    // Threads that add to the same pool take turns by this lock.
    std::mutex& lock() { return lock_; }

private:
    // Texts live in fixed pages so the views in the map stay valid.
    std::string_view store(std::string_view text);

    std::vector<std::unique_ptr<char[]>> pages_;
    std::size_t pageUsed_ = 0;
    std::size_t pageSize_ = 0;
    std::vector<std::string_view> texts_;
    std::vector<std::uint32_t> uses_;
    // The map's nodes come in large pieces of their own: made one at a time
    // by the parsing threads, among their batches, they would keep those
    // threads' memory from going back once the input is read.
    std::pmr::monotonic_buffer_resource nodes_;
    std::pmr::unordered_map<std::string_view, std::uint32_t> ids_{&nodes_};
    std::mutex lock_;
};

}  // namespace vx::mkdb
