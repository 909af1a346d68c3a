#pragma once
// Requests one process of the desktop sends to another over its peer socket,
// and the answers. Each request is one frame, answered by one frame that
// starts with a RemoteAnswer byte; a connection carries any number of them in
// turn.
//
//   post            hwnd u64, id u32, wparam u64, lparam i64, has_text u8, text
//                   -> answer
//   send            the same + limit_ms u64 (0 = none)
//                   -> answer, value i64, has_text u8, text (as the handler left it)
//   window_info     hwnd u64 -> answer, class, title, visible u8
//   children        hwnd u64 -> answer, count u32, count x (hwnd u64, control id u32)
//   find_top_level  after u64, class, title -> answer, hwnd u64 (0 none)
//   memory_open     access u32 -> answer
//   memory_allocate size u32 -> answer, address u32
//   memory_write    address u32, bytes -> answer
//   memory_read     address u32, size u32 -> answer, bytes
//   memory_free     address u32 -> answer
//
// Memory requests need a memory_open on the same connection first, with the
// rights they use; blocks allocated on a connection are freed when it closes.

#include <cstdint>

namespace platform::desktop {

enum class RemoteRequest : std::uint8_t {
  post = 1,
  send = 2,
  window_info = 3,
  children = 4,
  find_top_level = 5,
  memory_open = 10,
  memory_allocate = 11,
  memory_write = 12,
  memory_read = 13,
  memory_free = 14,
};

enum class RemoteAnswer : std::uint8_t {
  ok = 0,
  gone = 1,         // no such window (any more)
  timed_out = 2,    // the send's time limit passed first
  denied = 3,       // memory request without the right (or without open)
  bad_address = 4,  // memory outside every block of this connection's process
  bad_request = 5,  // malformed frame
};

}  // namespace platform::desktop
