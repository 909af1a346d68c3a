/*
 * Keeps blocks of bytes in a map keyed by made-up 32-bit start addresses, all under one mutex.
 * allocate searches upward from just after the last placed block, wraps once to the start, and
 * jumps past whichever neighbour overlaps. free and free_all_of remove blocks and subtract their
 * sizes from the total. read and write go through find, which admits a range only when it lies
 * wholly inside one block.
 */
#include "platform/desktop/remote/remote_arena.h"

#include <cstring>

namespace platform::desktop {

RemoteArena& RemoteArena::instance() {
  static RemoteArena* arena = new RemoteArena;  // lives as long as socket threads may
  return *arena;
}

RemoteAddress RemoteArena::allocate(std::uint32_t size, std::uint64_t owner) {
  if (size == 0 || size > kMaxBlock) return 0;
  std::lock_guard lock(mutex_);
  // The total counts requested bytes, not the padded spans.
  if (total_ + size > kMaxTotal) return 0;
  // Blocks are 16-byte aligned with a 16-byte gap between neighbours, so a
  // one-past-the-end pointer never lands in the next block.
  std::uint64_t span = (static_cast<std::uint64_t>(size) + 31) & ~std::uint64_t{15};
  for (int round = 0; round < 2; ++round) {
    std::uint64_t at = next_;
    // Round one runs from next_ up to kLastAddress; round two restarts at kFirstAddress to find
    // gaps left by freed blocks.
    while (at + span <= kLastAddress) {
      auto after = blocks_.lower_bound(static_cast<RemoteAddress>(at));
      bool clash = after != blocks_.end() && after->first < at + span;
      if (after != blocks_.begin()) {
        auto before = std::prev(after);
        // The previous block plus its 16-byte gap must end at or before at.
        if (before->first + before->second.bytes.size() + 16 > at) clash = true;
      }
      if (!clash) {
        auto address = static_cast<RemoteAddress>(at);
        blocks_.emplace(address, Block{std::vector<char>(size, '\0'), owner});
        total_ += size;
        next_ = static_cast<RemoteAddress>(at + span);
        return address;
      }
      // step past the block in the way
      auto& block = after != blocks_.end() && after->first < at + span ? *after : *std::prev(after);
      // Restart just past that block and its gap, 16-aligned: a 20-byte block at 0x100000 moves at
      // to 0x100030.
      at = (block.first + block.second.bytes.size() + 16 + 15) & ~std::uint64_t{15};
    }
    next_ = kFirstAddress;  // wrap once and look for a gap
  }
  return 0;
}

bool RemoteArena::free(RemoteAddress address) {
  std::lock_guard lock(mutex_);
  auto it = blocks_.find(address);
  if (it == blocks_.end()) return false;
  total_ -= it->second.bytes.size();
  blocks_.erase(it);
  return true;
}

void RemoteArena::free_all_of(std::uint64_t owner) {
  std::lock_guard lock(mutex_);
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    if (it->second.owner == owner) {
      total_ -= it->second.bytes.size();
      it = blocks_.erase(it);
    } else {
      ++it;
    }
  }
}

const RemoteArena::Block* RemoteArena::find(RemoteAddress address, std::uint32_t size,
                                            std::uint32_t* offset) const {
  // upper_bound then one step back finds the last block starting at or before address.
  auto it = blocks_.upper_bound(address);
  if (it == blocks_.begin()) return nullptr;
  --it;
  std::uint64_t start = it->first;
  std::uint64_t end = start + it->second.bytes.size();
  // The end is summed in 64 bits, so address plus size cannot wrap around and pass the check.
  if (address < start || static_cast<std::uint64_t>(address) + size > end) return nullptr;
  *offset = static_cast<std::uint32_t>(address - start);
  return &it->second;
}

bool RemoteArena::write(RemoteAddress address, std::string_view bytes) {
  if (bytes.size() > kMaxBlock) return false;
  std::lock_guard lock(mutex_);
  std::uint32_t offset = 0;
  auto* block = const_cast<Block*>(find(address, static_cast<std::uint32_t>(bytes.size()), &offset));
  if (!block) return false;
  if (!bytes.empty()) std::memcpy(block->bytes.data() + offset, bytes.data(), bytes.size());
  return true;
}

std::optional<std::string> RemoteArena::read(RemoteAddress address, std::uint32_t size) const {
  if (size > kMaxBlock) return std::nullopt;
  std::lock_guard lock(mutex_);
  std::uint32_t offset = 0;
  const Block* block = find(address, size, &offset);
  if (!block) return std::nullopt;
  return std::string(block->bytes.data() + offset, size);
}

std::size_t RemoteArena::block_count() const {
  std::lock_guard lock(mutex_);
  return blocks_.size();
}

}  // namespace platform::desktop
