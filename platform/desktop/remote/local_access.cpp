// Our windows as seen by the cross-process part of the runtime.
#include "platform/desktop/remote/local_access.h"

#include <algorithm>

#include "platform/desktop/runtime.h"

namespace platform::desktop {

using namespace detail;

namespace {

// The caller holds rt().mu. A window is visible only when it and every ancestor up to its
// top-level window have WS_VISIBLE. A parent handle that no longer resolves makes it invisible.
bool visible_chain_locked(const Window& w) {
  if ((w.style & WS_VISIBLE) == 0) return false;
  if (w.parent == 0) return true;
  Window* p = window_locked(w.parent);
  return p != nullptr && visible_chain_locked(*p);
}

WindowInfo info_locked(const Window& w) {
  WindowInfo i;
  i.hwnd = w.hwnd;
  i.parent = w.parent;
  i.owner = w.owner;
  i.class_name = w.class_name;
  i.title = w.title;
  i.skin = w.skin;
  i.style = w.style;
  i.ex_style = w.ex_style;
  i.visible = visible_chain_locked(w);
  i.control_id = w.control_id;
  i.thread = w.thread;
  return i;
}

// This walks depth first in pre-order: each child comes before its own descendants, in the order
// of children. A handle that no longer resolves is skipped together with its subtree.
void collect_locked(const Window& w, std::vector<WindowInfo>& out) {
  for (Hwnd c : w.children) {
    Window* cw = window_locked(c);
    if (cw == nullptr) continue;
    out.push_back(info_locked(*cw));
    collect_locked(*cw, out);
  }
}

}  // namespace

std::uint32_t this_process_id() { return rt().pid; }

// This compares only the process id in the handle's high 32 bits, so it says nothing of whether
// the window still exists.
bool is_local_handle(Hwnd hwnd) { return hwnd != 0 && handle_process_id(hwnd) == rt().pid; }

std::optional<WindowInfo> local_window_info(Hwnd hwnd) {
  std::lock_guard lk(rt().mu);
  Window* w = window_locked(hwnd);
  if (w == nullptr) return std::nullopt;
  return info_locked(*w);
}

std::vector<WindowInfo> local_top_level_windows() {
  // The z-order is read before rt().mu is taken. A window that goes away in between fails the
  // lookup below and is left out.
  std::vector<Hwnd> order = top_level_windows();
  std::vector<WindowInfo> out;
  std::lock_guard lk(rt().mu);
  for (Hwnd h : order)
    if (Window* w = window_locked(h)) out.push_back(info_locked(*w));
  return out;
}

std::vector<WindowInfo> local_child_windows(Hwnd parent) {
  std::vector<WindowInfo> out;
  std::lock_guard lk(rt().mu);
  Window* p = window_locked(parent);
  if (p != nullptr) collect_locked(*p, out);
  return out;
}

// This picks the smallest matching top-level handle greater than after. Calling it again with the
// last result walks every match in handle order; for example, with matches 5, 9 and 12 and after =
// 5, it answers 9.
Hwnd find_local_window(const std::string& class_name, const std::string& title, Hwnd after) {
  std::lock_guard lk(rt().mu);
  Hwnd best = 0;
  for (auto& [h, w] : rt().windows) {
    if (!w->alive || w->parent != 0 || h <= after) continue;
    if (!class_name.empty() && w->class_name != class_name) continue;
    if (!title.empty() && w->title != title) continue;
    if (best == 0 || h < best) best = h;
  }
  return best;
}

SendResult send_local(const Message& msg, std::optional<std::chrono::milliseconds> limit) {
  // A handle of another process gets a default SendResult and is not sent.
  if (!is_local_handle(msg.hwnd)) return {};
  return send(msg, limit);
}

}  // namespace platform::desktop
