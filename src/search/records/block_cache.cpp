#include "search/records/block_cache.h"

#include <algorithm>

namespace vx {

BlockCache::BlockCache(std::uint32_t blockSize, std::uint32_t capacity, std::int32_t blockCount,
                       std::int32_t blocksPerChunk)
    : blockSize_(blockSize),
      capacity_(capacity),
      blockCount_(blockCount),
      chunkCount_((std::size_t(blockCount) + blocksPerChunk - 1) / blocksPerChunk),
      stride_(std::size_t(std::min(blocksPerChunk, blockCount)) + 1) {}

void BlockCache::prepare() {
    if (prepared_) return;
    prepared_ = true;
    runs_.reserve(capacity_);
    slots_.reserve(capacity_);
    slotBlock_.reserve(capacity_);
    slotUsed_.reserve(capacity_);
    blockSlot_ = ZeroedTable<std::int32_t>(static_cast<std::size_t>(blockCount_));
    firsts_ = ZeroedTable<std::int32_t>(chunkCount_ * stride_);
    known_ = ZeroedTable<std::uint8_t>(chunkCount_);
    chunkBlocks_ = ZeroedTable<std::int32_t>(chunkCount_);
}

std::span<const unsigned char> BlockCache::find(std::int32_t block) {
    if (block < 0 || std::size_t(block) >= blockSlot_.size()) return {};
    std::int32_t slot = blockSlot_[static_cast<std::size_t>(block)] - 1;
    if (slot < 0) return {};
    slotUsed_[static_cast<std::size_t>(slot)] = ++clock_;
    return {slots_[static_cast<std::size_t>(slot)], blockSize_};
}

void BlockCache::assign(std::int32_t slot, std::int32_t block) {
    std::int32_t previous = slotBlock_[static_cast<std::size_t>(slot)];
    if (previous >= 0) blockSlot_[static_cast<std::size_t>(previous)] = 0;
    slotBlock_[static_cast<std::size_t>(slot)] = block;
    blockSlot_[static_cast<std::size_t>(block)] = slot + 1;
    slotUsed_[static_cast<std::size_t>(slot)] = ++clock_;
}

std::int32_t BlockCache::newSlot(std::int32_t block, unsigned char* bytes) {
    const auto slot = static_cast<std::int32_t>(slots_.size());
    slots_.push_back(bytes);
    slotBlock_.push_back(-1);
    slotUsed_.push_back(0);
    assign(slot, block);
    return slot;
}

std::span<unsigned char> BlockCache::place(std::int32_t block) {
    prepare();
    std::int32_t slot = blockSlot_[static_cast<std::size_t>(block)] - 1;
    if (slot < 0) {
        if (slots_.size() < capacity_) {
            // Room left: a new slot.
            runs_.emplace_back(blockSize_);
            slot = newSlot(block, runs_.back().data());
        } else {
            auto oldest = std::min_element(slotUsed_.begin(), slotUsed_.end());
            slot = static_cast<std::int32_t>(oldest - slotUsed_.begin());
            assign(slot, block);
        }
    }
    slotUsed_[static_cast<std::size_t>(slot)] = ++clock_;
    return {slots_[static_cast<std::size_t>(slot)], blockSize_};
}

std::span<unsigned char> BlockCache::placeRun(std::int32_t first, std::int32_t count) {
    prepare();
    if (count <= 0 || slots_.size() + std::size_t(count) > capacity_) return {};
    for (std::int32_t b = first; b < first + count; ++b) {
        if (blockSlot_[static_cast<std::size_t>(b)] != 0) return {};
    }
    runs_.emplace_back(std::size_t(count) * blockSize_);
    unsigned char* bytes = runs_.back().data();
    for (std::int32_t b = 0; b < count; ++b) newSlot(first + b, bytes + std::size_t(b) * blockSize_);
    return {bytes, std::size_t(count) * blockSize_};
}

void BlockCache::forget(std::int32_t block) {
    if (block < 0 || std::size_t(block) >= blockSlot_.size()) return;
    std::int32_t slot = blockSlot_[static_cast<std::size_t>(block)] - 1;
    if (slot < 0) return;
    slotBlock_[static_cast<std::size_t>(slot)] = -1;
    slotUsed_[static_cast<std::size_t>(slot)] = 0;
    blockSlot_[static_cast<std::size_t>(block)] = 0;
}

std::span<const std::int32_t> BlockCache::blockFirsts(std::int32_t chunk) const {
    if (!prepared_ || chunk < 0 || std::size_t(chunk) >= known_.size() || !known_[static_cast<std::size_t>(chunk)])
        return {};
    const std::int32_t* at = firsts_.data() + std::size_t(chunk) * stride_;
    return {at, std::size_t(chunkBlocks_[static_cast<std::size_t>(chunk)]) + 1};
}

void BlockCache::setBlockFirsts(std::int32_t chunk, std::span<const std::int32_t> firsts) {
    prepare();
    std::int32_t* at = firsts_.data() + std::size_t(chunk) * stride_;
    std::copy(firsts.begin(), firsts.end(), at);
    chunkBlocks_[static_cast<std::size_t>(chunk)] = static_cast<std::int32_t>(firsts.size() - 1);
    known_[static_cast<std::size_t>(chunk)] = 1;
}

}  // namespace vx
