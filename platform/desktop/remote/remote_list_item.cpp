/*
 * Serializes and parses the 60-byte list item request block as 15 little-endian 32-bit words.
 * encode walks the fields in a fixed order through put, and decode reads them back by word index
 * through get, so the two orders must stay in step. Signed fields travel as their 32-bit
 * two's-complement bit pattern, so -1 goes out as 0xFFFFFFFF and decodes back to -1.
 */
#include "platform/desktop/remote/remote_list_item.h"

namespace platform::desktop {
namespace {

// Appends v low byte first, so 0x01020304 becomes the bytes 04 03 02 01.
void put(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads word number `field` at byte offset field*4; the caller must first check that those four
// bytes exist.
std::uint32_t get(std::string_view in, std::size_t field) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<unsigned char>(in[field * 4 + i])} << (8 * i);
  return v;
}

}  // namespace

std::string ListItemRequest::encode() const {
  std::string out;
  out.reserve(kSize);
  for (std::uint32_t v :
       {mask, static_cast<std::uint32_t>(item), static_cast<std::uint32_t>(sub_item), state, state_mask, text,
        static_cast<std::uint32_t>(text_size), static_cast<std::uint32_t>(image), param,
        static_cast<std::uint32_t>(indent), static_cast<std::uint32_t>(group_id), columns, column_array,
        column_formats, static_cast<std::uint32_t>(group)})
    put(out, v);
  return out;
}

std::optional<ListItemRequest> ListItemRequest::decode(std::string_view bytes) {
  // Shorter input is rejected; any bytes past kSize are ignored.
  if (bytes.size() < kSize) return std::nullopt;
  ListItemRequest r;
  r.mask = get(bytes, 0);
  r.item = static_cast<std::int32_t>(get(bytes, 1));
  r.sub_item = static_cast<std::int32_t>(get(bytes, 2));
  r.state = get(bytes, 3);
  r.state_mask = get(bytes, 4);
  r.text = get(bytes, 5);
  r.text_size = static_cast<std::int32_t>(get(bytes, 6));
  r.image = static_cast<std::int32_t>(get(bytes, 7));
  r.param = get(bytes, 8);
  r.indent = static_cast<std::int32_t>(get(bytes, 9));
  r.group_id = static_cast<std::int32_t>(get(bytes, 10));
  r.columns = get(bytes, 11);
  r.column_array = get(bytes, 12);
  r.column_formats = get(bytes, 13);
  r.group = static_cast<std::int32_t>(get(bytes, 14));
  return r;
}

}  // namespace platform::desktop
