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
    slots_.reserve(capacity_);
    slotBlock_.reserve(capacity_);
    slotUsed_.reserve(capacity_);
    blockSlot_.assign(static_cast<std::size_t>(blockCount_), -1);
    firsts_.assign(chunkCount_ * stride_, 0);
    known_.assign(chunkCount_, 0);
    chunkBlocks_.assign(chunkCount_, 0);
}

std::span<const unsigned char> BlockCache::find(std::int32_t block) {
    if (block < 0 || std::size_t(block) >= blockSlot_.size()) return {};
    std::int32_t slot = blockSlot_[static_cast<std::size_t>(block)];
    if (slot < 0) return {};
    slotUsed_[static_cast<std::size_t>(slot)] = ++clock_;
    return slots_[static_cast<std::size_t>(slot)];
}

std::span<unsigned char> BlockCache::place(std::int32_t block) {
    prepare();
    std::int32_t slot = blockSlot_[static_cast<std::size_t>(block)];
    if (slot < 0) {
        if (slots_.size() < capacity_) {
            // Room left: a new slot.
            slot = static_cast<std::int32_t>(slots_.size());
            slots_.emplace_back(blockSize_);
            slotBlock_.push_back(-1);
            slotUsed_.push_back(0);
        } else {
            auto oldest = std::min_element(slotUsed_.begin(), slotUsed_.end());
            slot = static_cast<std::int32_t>(oldest - slotUsed_.begin());
        }
        std::int32_t previous = slotBlock_[static_cast<std::size_t>(slot)];
        if (previous >= 0) blockSlot_[static_cast<std::size_t>(previous)] = -1;
        slotBlock_[static_cast<std::size_t>(slot)] = block;
        blockSlot_[static_cast<std::size_t>(block)] = slot;
    }
    slotUsed_[static_cast<std::size_t>(slot)] = ++clock_;
    return slots_[static_cast<std::size_t>(slot)];
}

void BlockCache::forget(std::int32_t block) {
    if (block < 0 || std::size_t(block) >= blockSlot_.size()) return;
    std::int32_t slot = blockSlot_[static_cast<std::size_t>(block)];
    if (slot < 0) return;
    slotBlock_[static_cast<std::size_t>(slot)] = -1;
    slotUsed_[static_cast<std::size_t>(slot)] = 0;
    blockSlot_[static_cast<std::size_t>(block)] = -1;
}

std::span<const std::int32_t> BlockCache::blockFirsts(std::int32_t chunk) const {
    if (!prepared_ || chunk < 0 || std::size_t(chunk) >= known_.size() || !known_[static_cast<std::size_t>(chunk)]) return {};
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
