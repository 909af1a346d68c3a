// Windows: their state (title, class, styles, parent and owner, control ids, skin, pop-up kind, region,
// icons).
#include "platform/desktop/window.h"

#include "platform/desktop/display_backend.h"
#include "platform/desktop/remote_router.h"
#include "platform/desktop/runtime.h"
#include "platform/desktop/window_internal.h"

namespace platform::desktop {

using namespace detail;

std::string window_title(Hwnd hwnd) {
  if (is_foreign(hwnd)) {
    RemoteRouter* r = remote_router();
    // Without a router, or when the router gives no answer, the title is empty.
    return r == nullptr ? std::string() : r->title(hwnd).value_or("");
  }
  return read_window(hwnd, std::string(), [](const Window& w) { return w.title; });
}

bool set_window_title(Hwnd hwnd, std::string_view title) {
  bool top = false;
  bool ok = change_window(hwnd, [&](Window& w) {
    w.title = std::string(title);
    top = w.parent == 0;
  });
  // The title is stored first under change_window, and only top-level windows forward it to the
  // backend, outside the lock.
  if (top) display_backend().window_title(hwnd, title);
  return ok;
}

std::string window_class_name(Hwnd hwnd) {
  if (is_foreign(hwnd)) {
    RemoteRouter* r = remote_router();
    // Without a router, or when the router gives no answer, the class name is empty.
    return r == nullptr ? std::string() : r->class_name(hwnd).value_or("");
  }
  return read_window(hwnd, std::string(), [](const Window& w) { return w.class_name; });
}

std::uint32_t window_style(Hwnd hwnd) {
  return read_window(hwnd, 0, [&](const Window& w) { return w.style; });
}

std::uint32_t window_ex_style(Hwnd hwnd) {
  return read_window(hwnd, 0, [&](const Window& w) { return w.ex_style; });
}

bool set_window_style(Hwnd hwnd, std::uint32_t style) {
  // WS_VISIBLE is always kept from the current style, whatever the caller passes. For example,
  // passing WS_VISIBLE to a hidden window leaves it hidden, so visibility goes only through
  // show_window.
  return change_window(hwnd, [&](Window& w) { w.style = (style & ~WS_VISIBLE) | (w.style & WS_VISIBLE); });
}

bool set_window_ex_style(Hwnd hwnd, std::uint32_t ex_style) {
  // This can change WS_EX_TOPMOST too, but unlike set_topmost it does not inform the display
  // backend.
  return change_window(hwnd, [&](Window& w) { w.ex_style = ex_style; });
}

bool set_topmost(Hwnd hwnd, bool topmost) {
  bool top = false;
  bool ok = change_window(hwnd, [&](Window& w) {
    if (topmost)
      w.ex_style |= WS_EX_TOPMOST;
    else
      w.ex_style &= ~WS_EX_TOPMOST;
    top = w.parent == 0;
  });
  // Only top-level windows forward the topmost change to the backend.
  if (top) display_backend().window_topmost(hwnd, topmost);
  return ok;
}

Hwnd parent_window(Hwnd hwnd) {
  return read_window(hwnd, 0, [&](const Window& w) { return w.parent; });
}

Hwnd owner_window(Hwnd hwnd) {
  return read_window(hwnd, 0, [&](const Window& w) { return w.owner; });
}

Hwnd root_window(Hwnd hwnd) {
  std::lock_guard lk(rt().mu);
  // An unknown handle gives 0.
  return root_locked(hwnd);
}

int control_id(Hwnd hwnd) {
  return read_window(hwnd, 0, [&](const Window& w) { return w.control_id; });
}

Hwnd child_by_control_id(Hwnd parent, int id) {
  std::lock_guard lk(rt().mu);
  Window* p = window_locked(parent);
  if (p == nullptr) return 0;
  // Only direct children are searched, in insertion order, so with duplicate ids the earliest
  // added child wins.
  for (Hwnd c : p->children) {
    Window* w = window_locked(c);
    if (w != nullptr && w->control_id == id) return c;
  }
  return 0;
}

namespace {
void collect_children_locked(const Window& w, std::vector<ChildWindow>& out) {
  // The walk is depth-first and pre-order: each child is listed before its own children,
  // flattening the whole subtree with its control ids.
  for (Hwnd c : w.children) {
    Window* cw = window_locked(c);
    if (cw == nullptr) continue;
    out.push_back({c, cw->control_id});
    collect_children_locked(*cw, out);
  }
}
}  // namespace

std::vector<ChildWindow> child_windows(Hwnd parent) {
  if (is_foreign(parent)) {
    RemoteRouter* r = remote_router();
    // A foreign parent is answered by the router. Without a router the list is empty.
    return r == nullptr ? std::vector<ChildWindow>{} : r->children(parent);
  }
  std::vector<ChildWindow> out;
  std::lock_guard lk(rt().mu);
  Window* p = window_locked(parent);
  if (p != nullptr) collect_children_locked(*p, out);
  return out;
}

bool set_window_skin(Hwnd hwnd, std::string_view skin_file) {
  return change_window(hwnd, [&](Window& w) { w.skin = std::string(skin_file); });
}

std::string window_skin(Hwnd hwnd) {
  return read_window(hwnd, std::string(), [&](const Window& w) { return w.skin; });
}

bool set_popup_kind(Hwnd hwnd, PopupKind kind) {
  return change_window(hwnd, [&](Window& w) { w.popup = kind; });
}

PopupKind popup_kind(Hwnd hwnd) {
  return read_window(hwnd, PopupKind::none, [&](const Window& w) { return w.popup; });
}

bool set_window_region(Hwnd hwnd, std::optional<WindowRegion> region) {
  return change_window(hwnd, [&](Window& w) { w.region = region; });
}

std::optional<WindowRegion> window_region(Hwnd hwnd) {
  return read_window(hwnd, std::nullopt, [&](const Window& w) { return w.region; });
}

bool set_window_icon(Hwnd hwnd, IconSize size, std::string_view icon) {
  return change_window(
      hwnd, [&](Window& w) { (size == IconSize::big_icon ? w.icon_big : w.icon_small) = std::string(icon); });
}

std::string window_icon(Hwnd hwnd, IconSize size) {
  return read_window(hwnd, std::string(),
                     [&](const Window& w) { return size == IconSize::big_icon ? w.icon_big : w.icon_small; });
}

}  // namespace platform::desktop
