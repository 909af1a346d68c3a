#pragma once
// The item request block of a list view's cell-text request, as the reader
// writes it into the list's process: the classic 32-bit item structure with
// the group fields, 15 little-endian 32-bit fields, 60 bytes. Addresses in it
// (text, column_array, column_formats) are RemoteArena addresses of the
// list's process.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::desktop {

struct ListItemRequest {
  static constexpr std::size_t kSize = 60;

  std::uint32_t mask = 0;
  std::int32_t item = 0;
  std::int32_t sub_item = 0;
  std::uint32_t state = 0;
  std::uint32_t state_mask = 0;
  std::uint32_t text = 0;      // address of the text buffer
  std::int32_t text_size = 0;  // bytes in the buffer, terminator included
  std::int32_t image = 0;
  std::uint32_t param = 0;
  std::int32_t indent = 0;
  std::int32_t group_id = 0;
  std::uint32_t columns = 0;
  std::uint32_t column_array = 0;
  std::uint32_t column_formats = 0;
  std::int32_t group = 0;

  std::string encode() const;                                            // exactly kSize bytes
  static std::optional<ListItemRequest> decode(std::string_view bytes);  // needs kSize bytes
};

// Mask bit of the text field.
inline constexpr std::uint32_t LVIF_TEXT = 0x0001;

}  // namespace platform::desktop
