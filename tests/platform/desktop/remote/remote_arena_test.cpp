/*
 * Checks RemoteArena: owner-tagged blocks with nonzero, zero-filled addresses. Reads and writes
 * succeed only when the whole range lies inside one block. Blocks are freed by their exact start
 * address or all at once per owner, and per-block and total size limits are kept.
 */
#include "platform/desktop/remote/remote_arena.h"

#include <gtest/gtest.h>

namespace {

using platform::desktop::RemoteAddress;
using platform::desktop::RemoteArena;

TEST(RemoteArena, BlocksAreZeroedSeparateAndBoundsChecked) {
  RemoteArena arena;
  RemoteAddress a = arena.allocate(60, 1);
  RemoteAddress b = arena.allocate(8, 1);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(*arena.read(a, 60), std::string(60, '\0'));
  ASSERT_TRUE(arena.write(b, "ABCDEFGH"));
  EXPECT_EQ(*arena.read(b + 2, 3), "CDE");

  struct Case {
    const char* name;
    RemoteAddress address;
    std::uint32_t size;
  };
  // Each range must be refused by both read and write. The wrap-around case, 0xFFFFFFF0 plus 0x20,
  // overflows 32 bits to an end of 0x10, which a plain end comparison would accept.
  const Case outside[] = {
      {"one past the end", b, 9},         {"tail beyond", b + 6, 3},   {"before the first block", a - 1, 1},
      {"gap between blocks", a + 60, 1},  {"nowhere", 0x7F000000u, 1}, {"zero address", 0, 4},
      {"wrap-around", 0xFFFFFFF0u, 0x20},
  };
  for (const Case& c : outside) {
    EXPECT_FALSE(arena.read(c.address, c.size)) << c.name;
    EXPECT_FALSE(arena.write(c.address, std::string(c.size, 'z'))) << c.name;
  }
  // Both blocks are unchanged after all the refused writes, so a refused write writes no part of
  // its range.
  EXPECT_EQ(*arena.read(b, 8), "ABCDEFGH");  // no failed write touched it
  EXPECT_EQ(*arena.read(a, 60), std::string(60, '\0'));
}

TEST(RemoteArena, FreeNeedsTheBlockStartAndOwnersLoseTheirBlocks) {
  RemoteArena arena;
  RemoteAddress mine = arena.allocate(16, 7);
  RemoteAddress other = arena.allocate(16, 8);
  // Only the start address frees a block, and a second free of the same block fails.
  EXPECT_FALSE(arena.free(mine + 4));
  EXPECT_TRUE(arena.free(mine));
  EXPECT_FALSE(arena.free(mine));
  EXPECT_FALSE(arena.read(mine, 1));
  RemoteAddress again = arena.allocate(32, 7);
  // free_all_of(7) removes only owner 7's blocks: owner 8's block stays readable and is the one
  // block left.
  arena.free_all_of(7);
  EXPECT_FALSE(arena.read(again, 1));
  EXPECT_TRUE(arena.read(other, 16));
  EXPECT_EQ(arena.block_count(), 1u);
}

TEST(RemoteArena, SizeLimitsAreKept) {
  RemoteArena arena;
  EXPECT_EQ(arena.allocate(0, 1), 0u);
  EXPECT_EQ(arena.allocate(RemoteArena::kMaxBlock + 1, 1), 0u);
  int blocks = 0;
  while (arena.allocate(RemoteArena::kMaxBlock, 1) != 0) ++blocks;
  EXPECT_EQ(static_cast<std::uint64_t>(blocks), RemoteArena::kMaxTotal / RemoteArena::kMaxBlock);
  arena.free_all_of(1);
  EXPECT_NE(arena.allocate(RemoteArena::kMaxBlock, 1), 0u);
}

}  // namespace
