#pragma once
// Memory this process keeps on behalf of other processes: the blocks a peer
// allocates "inside" us to exchange data with our windows (list-view cell
// requests). A block has a 32-bit address in our own address numbering, so
// it fits the pointer fields of the 32-bit request structures; addresses are
// never those of real memory, and every access is bounds-checked against one
// block: an address or range outside a block fails and touches nothing.
//
// Blocks are tagged with the connection that allocated them and are freed
// with it, so a peer that dies leaks nothing. Thread-safe.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

using RemoteAddress = std::uint32_t;

class RemoteArena {
 public:
  static constexpr std::uint32_t kMaxBlock = 1u << 20;     // bytes per block
  static constexpr std::uint64_t kMaxTotal = 64ull << 20;  // bytes in all blocks

  // A zero-filled block; 0 when size is 0 or too big, or memory is used up.
  RemoteAddress allocate(std::uint32_t size, std::uint64_t owner);
  // Frees the block that starts at address; false when none starts there.
  bool free(RemoteAddress address);
  void free_all_of(std::uint64_t owner);

  // Copy into / out of one block; false (nothing done) when the range leaves it.
  bool write(RemoteAddress address, std::string_view bytes);
  std::optional<std::string> read(RemoteAddress address, std::uint32_t size) const;

  std::size_t block_count() const;

  // The process's own arena, which the peer server serves.
  static RemoteArena& instance();

 private:
  struct Block {
    std::vector<char> bytes;
    std::uint64_t owner = 0;
  };
  // Block containing [address, address + size), or nullptr.
  const Block* find(RemoteAddress address, std::uint32_t size, std::uint32_t* offset) const;

  mutable std::mutex mutex_;
  std::map<RemoteAddress, Block> blocks_;
  RemoteAddress next_ = kFirstAddress;
  std::uint64_t total_ = 0;
  static constexpr RemoteAddress kFirstAddress = 0x00100000;
  static constexpr RemoteAddress kLastAddress = 0x7FF00000;
};

}  // namespace platform::desktop
