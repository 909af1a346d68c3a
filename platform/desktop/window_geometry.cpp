// Windows: geometry (rectangles, client area, moves, coordinates, centring, hit points, repaints).
#include "platform/desktop/window.h"

#include <algorithm>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/runtime.h"
#include "platform/desktop/window_internal.h"

namespace platform::desktop {

using namespace detail;

namespace detail {

// A rect is stored relative to its parent's client area, so each level adds the parent's screen
// origin plus the parent's client offset. For example, a child at (10, 5) in a parent at screen
// (100, 50) whose client starts at (8, 30) lands at (118, 85). If the parent is missing, the
// stored rect is returned as is.
Rect screen_rect_locked(const Window& w) {
  if (w.parent == 0) return w.rect;
  Window* p = window_locked(w.parent);
  if (p == nullptr) return w.rect;
  Rect pr = screen_rect_locked(*p);
  return w.rect.offset(pr.left + p->client.left, pr.top + p->client.top);
}

// Asks the handler for the client area of the window's current size.
void recalc_client(Hwnd hwnd) {
  Rect proposed;
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    if (w == nullptr) return;
    // The proposal is always the whole window in its own coordinates, taken from the current size.
    proposed = {0, 0, w->rect.width(), w->rect.height()};
  }
  // The lock is released around call_handler, so the window may vanish meanwhile. The second
  // lookup then finds nothing and stores nothing.
  Payload p = Payload::of(NcCalcSize{proposed});
  call_handler(hwnd, Message{hwnd, WM_NCCALCSIZE, 1, 0, p});
  std::lock_guard lk(rt().mu);
  // Whatever rect the handler leaves in the payload becomes the client area. A payload left
  // untouched keeps the full window as client.
  if (Window* w = window_locked(hwnd)) w->client = p.get<NcCalcSize>()->rect;
}

void send_size(Hwnd hwnd, WParam kind) {
  Rect c = client_rect(hwnd);
  // Reports the client size, not the window size, packed into lparam.
  call_handler(hwnd, Message{hwnd, WM_SIZE, kind, make_point_lparam(c.width(), c.height()), {}});
}

// Sets the rectangle (own coordinates) on the owning thread and tells the window.
// Answers whether the size changed (WM_SIZE was then delivered).
bool set_rect_here(Hwnd hwnd, const Rect& rect, WParam size_kind) {
  bool size_changed = false;
  bool moved = false;
  bool top = false;
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    if (w == nullptr) return false;
    // Size and position are compared separately, so a pure move sends only WM_MOVE and a pure
    // resize only WM_SIZE. Setting an identical rect sends nothing.
    size_changed = w->rect.width() != rect.width() || w->rect.height() != rect.height();
    moved = w->rect.left != rect.left || w->rect.top != rect.top;
    w->rect = rect;
    top = w->parent == 0;
  }
  // Only top-level windows are reported to the display backend. A child's screen position is
  // always derived from its parent's position.
  if (top && (size_changed || moved)) display_backend().window_moved(hwnd, rect);
  // The client area must be recomputed before send_size, which reads client_rect to build the
  // WM_SIZE lparam.
  if (size_changed) recalc_client(hwnd);
  if (moved) call_handler(hwnd, Message{hwnd, WM_MOVE, 0, make_point_lparam(rect.left, rect.top), {}});
  if (size_changed) send_size(hwnd, size_kind);
  return size_changed;
}

}  // namespace detail

namespace {
Hwnd deepest_locked(Window& w, Point screen) {
  // Children are walked from the back of the list, so the last-added visible child containing the
  // point wins. The search recurses until no visible child contains the point.
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    Window* c = window_locked(*it);
    if (c == nullptr || (c->style & WS_VISIBLE) == 0) continue;
    if (screen_rect_locked(*c).contains(screen)) return deepest_locked(*c, screen);
  }
  return w.hwnd;
}
}  // namespace

Rect window_rect(Hwnd hwnd) {
  return read_window(hwnd, Rect{}, [&](const Window& w) { return screen_rect_locked(w); });
}

Rect client_rect(Hwnd hwnd) {
  // Only the client size is kept, and the client's offset in the window is dropped, so the result
  // always starts at (0, 0).
  return read_window(hwnd, Rect{}, [&](const Window& w) {
    return Rect{0, 0, w.client.width(), w.client.height()};
  });
}

bool move_window(Hwnd hwnd, const Rect& rect) {
  return on_owner_thread(hwnd, [&] {
    // The size kind follows the current maximized flag, so resizing a maximized window reports
    // SIZE_MAXIMIZED. The result is on_owner_thread's, not whether the size changed.
    WParam kind = is_maximized(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    set_rect_here(hwnd, rect, kind);
  });
}

Point client_to_screen(Hwnd hwnd, Point p) {
  return read_window(hwnd, p, [&](const Window& w) {
    Rect r = screen_rect_locked(w);
    return Point{p.x + r.left + w.client.left, p.y + r.top + w.client.top};
  });
}

Point screen_to_client(Hwnd hwnd, Point p) {
  return read_window(hwnd, p, [&](const Window& w) {
    Rect r = screen_rect_locked(w);
    return Point{p.x - r.left - w.client.left, p.y - r.top - w.client.top};
  });
}

Point window_to_client(Hwnd hwnd, Point p) {
  return read_window(hwnd, p, [&](const Window& w) { return Point{p.x - w.client.left, p.y - w.client.top}; });
}

Point client_to_window(Hwnd hwnd, Point p) {
  return read_window(hwnd, p, [&](const Window& w) { return Point{p.x + w.client.left, p.y + w.client.top}; });
}

bool center_window(Hwnd hwnd) {
  Hwnd owner = owner_window(hwnd);
  // The work area comes from the owner when there is one, else from the window itself.
  Rect work = work_area(owner != 0 ? owner : hwnd);
  Rect r = window_rect(hwnd);
  // A handle not in this process's registry is not moved, and false is returned.
  if (!is_local_window(hwnd)) return false;
  int x = work.left + (work.width() - r.width()) / 2;
  int y = work.top + (work.height() - r.height()) / 2;
  // When the window is larger than the work area, the centred position is clamped to the work
  // area's left and top. For example, a 400-wide window in a work area from x 0 to 1920 gets x
  // 760, while a 2000-wide one gets 0.
  x = std::max(work.left, x);
  y = std::max(work.top, y);
  Rect target = Rect::from_size(x, y, r.width(), r.height());
  Hwnd parent = parent_window(hwnd);
  // A child's rect is stored relative to its parent's client area, so the screen target is shifted
  // by that area's screen origin.
  if (parent != 0) {
    Point o = client_to_screen(parent, {0, 0});
    target = target.offset(-o.x, -o.y);
  }
  return move_window(hwnd, target);
}

void invalidate_window(Hwnd hwnd, const Rect& client) {
  // An empty rect never reaches the backend.
  if (!client.empty()) display_backend().invalidate(hwnd, client);
}

Hwnd window_from_point(Point screen) {
  std::lock_guard lk(rt().mu);
  // Top-level windows are tried topmost first, then in z-order. A hidden top-level window is
  // skipped together with all its children, and 0 is returned when none contains the point.
  for (Hwnd h : top_levels_locked()) {
    Window* w = window_locked(h);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0) continue;
    if (screen_rect_locked(*w).contains(screen)) return deepest_locked(*w, screen);
  }
  return 0;
}

}  // namespace platform::desktop
