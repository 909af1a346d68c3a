#include "platform/desktop/remote/remote_list_view.h"

#include <gtest/gtest.h>

#include "platform/desktop/remote/remote_list_item.h"

namespace {

using namespace platform::desktop;

class Rows : public ListViewDataProvider {
 public:
  int row_count() override { return 2; }
  std::string cell_text(int row, int column) override {
    static const char* cells[2][3] = {{"EURUSDm", "12345.67", "1.2"}, {"美元指数", "x\0y", ""}};
    if (row < 0 || row > 1 || column < 0 || column > 2) return {};
    return row == 1 && column == 1 ? std::string("x\0y", 3) : cells[row][column];
  }
};

// A request laid out as a reader lays it out in the list's process.
struct Request {
  RemoteArena& arena;
  RemoteAddress block = 0;
  RemoteAddress text = 0;
  Request(RemoteArena& a, std::int32_t sub_item, std::int32_t text_size, std::uint32_t buffer = 8)
      : arena(a) {
    block = arena.allocate(ListItemRequest::kSize, 1);
    text = arena.allocate(buffer, 1);
    arena.write(text, std::string(buffer, '#'));
    ListItemRequest r;
    r.sub_item = sub_item;
    r.text = text;
    r.text_size = text_size;
    arena.write(block, r.encode());
  }
};

TEST(ListItemRequestLayout, SixtyBytesWithFieldsAtTheirOffsets) {
  ListItemRequest r;
  r.mask = 1;
  r.item = 3;
  r.sub_item = 4;
  r.text = 0x00ABCDEF;
  r.text_size = 7;
  r.group = -1;
  std::string bytes = r.encode();
  ASSERT_EQ(bytes.size(), 60u);
  EXPECT_EQ(bytes[8], 4);                                  // sub-item
  EXPECT_EQ(static_cast<unsigned char>(bytes[20]), 0xEF);  // text pointer, little-endian
  EXPECT_EQ(bytes[24], 7);                                 // text size
  auto back = ListItemRequest::decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->text, 0x00ABCDEFu);
  EXPECT_EQ(back->group, -1);
  EXPECT_FALSE(ListItemRequest::decode(bytes.substr(0, 59)));
}

TEST(ListViewRequests, CellsAreCutToTheBufferWithTheirTerminator) {
  RemoteArena arena;
  Rows rows;
  EXPECT_EQ(answer_list_view_request(rows, arena, LVM_GETITEMCOUNT, 0, 0), 2);
  struct Case {
    WParam row;
    std::int32_t column, size;
    std::string buffer;  // the text buffer afterwards (8 bytes)
    LResult copied;
  };
  const Case cases[] = {
      {0, 0, 7, std::string("EURUSD\0#", 8), 6},
      {0, 1, 8, std::string("12345.6\0", 8), 7},
      {0, 2, 8, std::string("1.2\0####", 8), 3},
      {1, 0, 8, std::string("\xC3\xC0\xD4\xAA\xD6\xB8\0#", 8), 6},  // GBK, cut before a split character
      {1, 1, 8, std::string("x\0######", 8), 1},                    // stops at an embedded zero
      {1, 2, 8, std::string("\0#######", 8), 0},                    // empty cell
      {5, 0, 8, std::string("\0#######", 8), 0},                    // row outside the list
      {0, 9, 8, std::string("\0#######", 8), 0},                    // column outside the list
      {0, 0, 1, std::string("\0#######", 8), 0},                    // room for the terminator only
      {0, 0, 0, std::string("########", 8), 0},                     // no room: untouched
  };
  for (const Case& c : cases) {
    Request req(arena, c.column, c.size);
    EXPECT_EQ(answer_list_view_request(rows, arena, LVM_GETITEMTEXTA, c.row, req.block), c.copied)
        << c.row << "," << c.column << "," << c.size;
    EXPECT_EQ(*arena.read(req.text, 8), c.buffer) << c.row << "," << c.column << "," << c.size;
  }
}

TEST(ListViewRequests, BadAddressesFailWithoutWriting) {
  RemoteArena arena;
  Rows rows;
  // Text size larger than the buffer it names: refused, buffer untouched.
  Request too_big(arena, 0, 9, 8);
  EXPECT_EQ(answer_list_view_request(rows, arena, LVM_GETITEMTEXTA, 0, too_big.block), 0);
  EXPECT_EQ(*arena.read(too_big.text, 8), "########");
  // Request block not in the arena, or cut short by its block's end.
  EXPECT_EQ(answer_list_view_request(rows, arena, LVM_GETITEMTEXTA, 0, 0x12345678), 0);
  EXPECT_EQ(answer_list_view_request(rows, arena, LVM_GETITEMTEXTA, 0, -1), 0);
  RemoteAddress small = arena.allocate(59, 1);
  EXPECT_EQ(answer_list_view_request(rows, arena, LVM_GETITEMTEXTA, 0, small), 0);
  // Text address pointing into the request block itself is fine only within it.
  Request self(arena, 0, 8);
  ListItemRequest r;
  r.text = self.block + 56;
  r.text_size = 8;  // would run 4 bytes past the block
  arena.write(self.block, r.encode());
  EXPECT_EQ(answer_list_view_request(rows, arena, LVM_GETITEMTEXTA, 0, self.block), 0);
}

TEST(ListViewRegistry, RegisterLookUpAndRemove) {
  Rows rows;
  register_list_view(0x100000001ull, &rows);
  EXPECT_EQ(list_view_provider(0x100000001ull), &rows);
  EXPECT_EQ(list_view_provider(0x100000002ull), nullptr);
  register_list_view(0x100000001ull, nullptr);
  EXPECT_EQ(list_view_provider(0x100000001ull), nullptr);
}

}  // namespace
