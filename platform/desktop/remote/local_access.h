// What the cross-process part of the runtime needs to answer requests from
// other processes about this process's windows. Any thread.
//
// - this_process_id(): the id in the high 32 bits of our handles.
// - local_window_info / local_top_level_windows / local_child_windows: look
//   up and enumerate our windows (top-level in z-order, children depth first).
// - send_local: send to one of our windows from any thread (a socket thread
//   included), blocking until the owner's thread handled it — also while that
//   thread sits in a modal loop. The message may carry a text payload that the
//   window's handler reads with msg.payload.text().
// - Posting uses post() of message_loop.h as usual.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/message.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/window.h"

namespace platform::desktop {

std::uint32_t this_process_id();
inline std::uint32_t handle_process_id(Hwnd hwnd) { return static_cast<std::uint32_t>(hwnd >> 32); }
bool is_local_handle(Hwnd hwnd);  // of this process (alive or not)

struct WindowInfo {
  Hwnd hwnd = 0;
  Hwnd parent = 0;
  Hwnd owner = 0;
  std::string class_name;
  std::string title;
  std::string skin;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  bool visible = false;  // WS_VISIBLE of it and its ancestors
  int control_id = 0;
  ThreadId thread = 0;
};

std::optional<WindowInfo> local_window_info(Hwnd hwnd);
std::vector<WindowInfo> local_top_level_windows();
std::vector<WindowInfo> local_child_windows(Hwnd parent);
// Finds a local top-level window after `after` (0 = first); empty strings match any.
Hwnd find_local_window(const std::string& class_name, const std::string& title, Hwnd after = 0);

SendResult send_local(const Message& msg, std::optional<std::chrono::milliseconds> limit = std::nullopt);

}  // namespace platform::desktop
