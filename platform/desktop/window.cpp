// Windows: classes, creation, destruction, state, geometry, show states,
// activation and focus.
#include "platform/desktop/window.h"

#include <algorithm>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/remote_router.h"
#include "platform/desktop/runtime.h"

namespace platform::desktop {

using namespace detail;

namespace detail {

// Builds the journal label: the title, then "[skin]" when the window has a skin, or "(class)" when
// both are empty. For example, title "设置" with skin "opts.xml" gives "设置 [opts.xml]", and no title
// gives "[opts.xml]". An empty answer means the window is not journaled.
std::string window_label_locked(const Window& w) {
  // The runtime's own boxes, menus and balloons ("#..." classes with no skin
  // file, or the kit's "#box", "#menu", "#balloon") have lines of their own;
  // a program's skinned dialog of class "#32770" is journaled as any window.
  if (w.skin.starts_with('#') || (w.skin.empty() && w.class_name.starts_with('#'))) return {};
  std::string label = w.title;
  if (!w.skin.empty()) label += (label.empty() ? "[" : " [") + w.skin + "]";
  if (label.empty()) label = "(" + w.class_name + ")";
  return label;
}

void journal_visibility(const std::string& label, bool shown) {
  if (!label.empty()) journal(shown ? "window-shown" : "window-hidden", label);
}

}  // namespace detail

namespace {

// A child's rect is relative to its parent's client area. Each ancestor's screen origin plus its
// client offset is added, recursively up the chain. For example, a parent at (100,50) with its
// client area at (4,24) places a child whose left is 10 at screen x 114. A missing parent leaves
// the rect unchanged.
Rect screen_rect_locked(const Window& w) {
  if (w.parent == 0) return w.rect;
  Window* p = window_locked(w.parent);
  if (p == nullptr) return w.rect;
  Rect pr = screen_rect_locked(*p);
  return w.rect.offset(pr.left + p->client.left, pr.top + p->client.top);
}

// A window counts as visible only when it and every ancestor have WS_VISIBLE set.
bool visible_locked(const Window& w) {
  if ((w.style & WS_VISIBLE) == 0) return false;
  if (w.parent == 0) return true;
  Window* p = window_locked(w.parent);
  return p != nullptr && visible_locked(*p);
}

// Walks up the parent chain. It is true when hwnd is the ancestor itself, and false when the chain
// reaches an unknown window.
bool is_descendant_locked(Hwnd hwnd, Hwnd ancestor) {
  while (hwnd != 0) {
    if (hwnd == ancestor) return true;
    Window* w = window_locked(hwnd);
    if (w == nullptr) return false;
    hwnd = w->parent;
  }
  return false;
}

// Answers the top-level window at the end of the parent chain, the window itself when it has no
// parent, or 0 when any window along the way is unknown.
Hwnd root_locked(Hwnd hwnd) {
  for (;;) {
    Window* w = window_locked(hwnd);
    if (w == nullptr) return 0;
    if (w->parent == 0) return hwnd;
    hwnd = w->parent;
  }
}

// Asks the handler for the client area of the window's current size.
void recalc_client(Hwnd hwnd) {
  // Proposes a client area the size of the whole window at (0,0). The handler's WM_NCCALCSIZE
  // shrinks it to the real client area. The handler runs without the runtime mutex held, so the
  // window is looked up again before the result is stored, in case it was destroyed meanwhile.
  Rect proposed;
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    if (w == nullptr) return;
    proposed = {0, 0, w->rect.width(), w->rect.height()};
  }
  Payload p = Payload::of(NcCalcSize{proposed});
  call_handler(hwnd, Message{hwnd, WM_NCCALCSIZE, 1, 0, p});
  std::lock_guard lk(rt().mu);
  if (Window* w = window_locked(hwnd)) w->client = p.get<NcCalcSize>()->rect;
}

void send_size(Hwnd hwnd, WParam kind) {
  Rect c = client_rect(hwnd);
  // lparam packs the new client width and height; the size kind goes in wparam.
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
    size_changed = w->rect.width() != rect.width() || w->rect.height() != rect.height();
    moved = w->rect.left != rect.left || w->rect.top != rect.top;
    w->rect = rect;
    top = w->parent == 0;
  }
  // Order matters: for top-level windows the backend hears first, then the client area is
  // recalculated. After that, WM_MOVE and WM_SIZE go out, so their handlers already see the new
  // client_rect.
  if (top && (size_changed || moved)) display_backend().window_moved(hwnd, rect);
  if (size_changed) recalc_client(hwnd);
  if (moved) call_handler(hwnd, Message{hwnd, WM_MOVE, 0, make_point_lparam(rect.left, rect.top), {}});
  if (size_changed) send_size(hwnd, size_kind);
  return size_changed;
}

void deactivate_here(ThreadQueue& q, Hwnd hwnd) {
  {
    std::lock_guard lk(rt().mu);
    // Acts only when hwnd is this thread's active window. It also clears the process-wide
    // foreground if that was hwnd, then sends WM_NCACTIVATE 0 and WM_ACTIVATE 0 with no successor
    // named.
    if (q.active != hwnd) return;
    q.active = 0;
    if (rt().foreground == hwnd) rt().foreground = 0;
  }
  call_handler(hwnd, Message{hwnd, WM_NCACTIVATE, 0, 0, {}});
  call_handler(hwnd, Message{hwnd, WM_ACTIVATE, 0, 0, {}});
}

void activate_here(Hwnd hwnd) {
  auto q = current_queue();
  Hwnd old = 0;
  {
    std::lock_guard lk(rt().mu);
    // Activation always works on the root window. That root is made foreground and moved to the
    // front of the z-order even when it was already active; only the handler messages are skipped
    // in that case.
    hwnd = root_locked(hwnd);
    if (hwnd == 0) return;
    rt().foreground = hwnd;
    std::erase(rt().zorder, hwnd);
    rt().zorder.insert(rt().zorder.begin(), hwnd);
    old = q->active;
    if (old == hwnd) return;
    q->active = hwnd;
  }
  // The old window hears first, with the new window in lparam. Then the new window hears, with the
  // old one in lparam, and finally the backend is told.
  if (old != 0) {
    call_handler(old, Message{old, WM_NCACTIVATE, 0, 0, {}});
    call_handler(old, Message{old, WM_ACTIVATE, 0, static_cast<LParam>(hwnd), {}});
  }
  call_handler(hwnd, Message{hwnd, WM_NCACTIVATE, 1, 0, {}});
  call_handler(hwnd, Message{hwnd, WM_ACTIVATE, 1, static_cast<LParam>(old), {}});
  display_backend().window_activated(hwnd);
}

// Focus is kept per thread. The queue is updated first, then WM_KILLFOCUS goes to the old window
// (wparam is the new one) and WM_SETFOCUS to the new window (wparam is the old one), and then the
// new window's root is activated. Answers the previous focus. Setting the same window again does
// nothing.
Hwnd focus_here(Hwnd hwnd) {
  auto q = current_queue();
  Hwnd old = 0;
  {
    std::lock_guard lk(rt().mu);
    old = q->focus;
    if (old == hwnd) return old;
    q->focus = hwnd;
  }
  if (old != 0) call_handler(old, Message{old, WM_KILLFOCUS, hwnd, 0, {}});
  if (hwnd != 0) {
    call_handler(hwnd, Message{hwnd, WM_SETFOCUS, old, 0, {}});
    activate_here(hwnd);
  }
  return old;
}

void set_visible_here(Hwnd hwnd, bool visible) {
  std::string label;
  bool top = false;
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    if (w == nullptr) return;
    bool was = (w->style & WS_VISIBLE) != 0;
    if (was == visible) return;
    top = w->parent == 0;
    label = window_label_locked(*w);
  }
  // WM_SHOWWINDOW is sent before the style bit changes, so the handler still sees the old
  // visibility. The label is taken before the handler runs.
  call_handler(hwnd, Message{hwnd, WM_SHOWWINDOW, visible ? 1u : 0u, 0, {}});
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    if (w == nullptr) return;
    if (visible)
      w->style |= WS_VISIBLE;
    else
      w->style &= ~WS_VISIBLE;
  }
  if (top) {
    journal_visibility(label, visible);
    display_backend().window_visibility(hwnd, visible);
  }
  // Hiding a window takes the focus away, setting it to 0 when it was on the window or one of its
  // descendants, and deactivates the window if it was active.
  if (!visible) {
    auto q = current_queue();
    bool focus_inside = false;
    {
      std::lock_guard lk(rt().mu);
      focus_inside = q->focus != 0 && is_descendant_locked(q->focus, hwnd);
    }
    if (focus_inside) focus_here(0);
    deactivate_here(*q, hwnd);
  }
}

void minimize_here(Hwnd hwnd) {
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    // Calling this on a window that is already minimized does nothing. WM_SIZE carries
    // SIZE_MINIMIZED with lparam 0.
    if (w == nullptr || w->minimized) return;
    w->minimized = true;
    w->style |= WS_MINIMIZE;
  }
  display_backend().window_minimized(hwnd, true);
  call_handler(hwnd, Message{hwnd, WM_SIZE, SIZE_MINIMIZED, 0, {}});
}

void maximize_here(Hwnd hwnd) {
  // Proposes the monitor's work area as the maximized position and size. The handler can change
  // them through WM_GETMINMAXINFO.
  Rect work = work_area(hwnd);
  MinMaxInfo info;
  info.max_position = {work.left, work.top};
  info.max_size = {work.width(), work.height()};
  info.max_track = info.max_size;
  Payload p = Payload::of(info);
  call_handler(hwnd, Message{hwnd, WM_GETMINMAXINFO, 0, 0, p});
  info = *p.get<MinMaxInfo>();
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    if (w == nullptr) return;
    // restore_rect is saved only from the normal state. Maximizing twice, or maximizing from
    // minimized, keeps the rect the window had before it was first maximized.
    if (!w->maximized && !w->minimized) w->restore_rect = w->rect;
    w->maximized = true;
    w->minimized = false;
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  }
  Rect target = Rect::from_size(info.max_position.x, info.max_position.y, info.max_size.cx, info.max_size.cy);
  // When the size did not change, set_rect_here sends no WM_SIZE, so SIZE_MAXIMIZED is sent here
  // instead.
  if (!set_rect_here(hwnd, target, SIZE_MAXIMIZED)) send_size(hwnd, SIZE_MAXIMIZED);
}

void restore_here(Hwnd hwnd) {
  bool was_min = false;
  bool was_max = false;
  Rect back;
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    if (w == nullptr) return;
    was_min = w->minimized;
    was_max = w->maximized;
    back = w->restore_rect;
    // Leaving the minimized state comes first. A window that was minimized while maximized stays
    // maximized and gets SIZE_MAXIMIZED; only a maximized window that is not minimized moves back
    // to restore_rect.
    if (was_min) {
      w->minimized = false;
      w->style &= ~WS_MINIMIZE;
    } else if (was_max) {
      w->maximized = false;
      w->style &= ~WS_MAXIMIZE;
    }
  }
  if (was_min) {
    display_backend().window_minimized(hwnd, false);
    send_size(hwnd, was_max ? SIZE_MAXIMIZED : SIZE_RESTORED);
  } else if (was_max) {
    if (!set_rect_here(hwnd, back, SIZE_RESTORED)) send_size(hwnd, SIZE_RESTORED);
  }
}

bool is_top_level(Hwnd hwnd) {
  return read_window(hwnd, false, [&](const Window& w) { return w.parent == 0; });
}

bool destroy_here(Hwnd hwnd) {
  std::vector<Hwnd> owned;
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    // The destroying flag makes any nested destroy of the same window answer false. Windows it
    // owns are destroyed before it gets WM_DESTROY.
    if (w == nullptr || w->destroying) return false;
    w->destroying = true;
    for (auto& [h, other] : rt().windows)
      if (other->alive && other->owner == hwnd) owned.push_back(h);
  }
  // Handles are this process's id followed by a serial that grows by one per window, so sorting
  // destroys the owned windows in the order they were created.
  std::sort(owned.begin(), owned.end());
  for (Hwnd o : owned) destroy_window(o);

  call_handler(hwnd, Message{hwnd, WM_DESTROY, 0, 0, {}});

  std::vector<Hwnd> children;
  {
    std::lock_guard lk(rt().mu);
    if (Window* w = window_locked(hwnd)) children = w->children;
  }
  // Children are destroyed depth-first, after the parent's WM_DESTROY and before the parent's
  // state is torn down.
  for (Hwnd c : children) destroy_here(c);

  bool journal_hide = false;
  bool top_level = false;
  std::string label;
  Hwnd old_focus = 0;
  auto q = current_queue();
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    if (w == nullptr) return false;
    top_level = w->parent == 0;
    journal_hide = top_level && (w->style & WS_VISIBLE) != 0;
    label = window_label_locked(*w);
    // Drops this window's timers from the calling thread's queue.
    for (auto it = q->timers.begin(); it != q->timers.end();) {
      if (it->first.first == hwnd)
        it = q->timers.erase(it);
      else
        ++it;
    }
    // Pending sent messages addressed to this window are marked gone, and their senders are woken
    // so they stop waiting. Queued closures stay in the queue.
    for (auto it = q->sent.begin(); it != q->sent.end();) {
      if (!(*it)->closure && (*it)->msg.hwnd == hwnd) {
        (*it)->state = SendRequest::State::gone;
        if ((*it)->sender) {
          (*it)->sender->woken = true;
          (*it)->sender->wake();
        }
        it = q->sent.erase(it);
      } else {
        ++it;
      }
    }
    w->alive = false;
    std::erase(rt().zorder, hwnd);
    if (w->parent != 0) {
      auto pit = rt().windows.find(w->parent);
      if (pit != rt().windows.end()) std::erase(pit->second->children, hwnd);
    }
    if (q->active == hwnd) q->active = 0;
    if (q->focus == hwnd) {
      old_focus = hwnd;
      q->focus = 0;
    }
    if (rt().foreground == hwnd) rt().foreground = 0;
  }
  (void)old_focus;
  // The tray and hotkey registrations are released outside the runtime mutex.
  forget_window_tray(hwnd);
  forget_window_hotkeys(hwnd);
  if (journal_hide) journal_visibility(label, false);
  if (top_level) display_backend().window_destroyed(hwnd);

  call_handler(hwnd, Message{hwnd, WM_NCDESTROY, 0, 0, {}}, true);
  WindowHandler* handler = nullptr;
  {
    std::lock_guard lk(rt().mu);
    auto it = rt().windows.find(hwnd);
    // The handler pointer is cleared and the entry erased under the lock before on_final_message
    // runs. After that the handler can no longer be reached through this handle.
    if (it != rt().windows.end()) {
      handler = it->second->handler;
      it->second->handler = nullptr;
      rt().windows.erase(it);
    }
  }
  if (handler != nullptr) handler->on_final_message(hwnd);
  return true;
}

}  // namespace

LResult default_window_proc(const Message& msg) {
  // WM_CLOSE destroys the window. WM_SYSCOMMAND ignores the low four bits of wparam and maps
  // close, minimize, maximize and restore onto WM_CLOSE and show_window.
  switch (msg.id) {
    case WM_CLOSE:
      destroy_window(msg.hwnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (msg.wparam & 0xFFF0) {
        case SC_CLOSE:
          send(msg.hwnd, WM_CLOSE);
          break;
        case SC_MINIMIZE:
          show_window(msg.hwnd, ShowCommand::minimize);
          break;
        case SC_MAXIMIZE:
          show_window(msg.hwnd, ShowCommand::show_maximized);
          break;
        case SC_RESTORE:
          show_window(msg.hwnd, ShowCommand::restore);
          break;
        default:
          break;
      }
      return 0;
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_NCACTIVATE:
      return 1;
    case WM_NCCALCSIZE:
      if (auto* calc = msg.payload.get<NcCalcSize>()) {
        std::uint32_t style = window_style(msg.hwnd);
        // Every bit of WS_CAPTION must be set for a caption. Using f for kFrameWidth and c for
        // kCaptionHeight, a proposed (0,0,300,200) becomes (f, f+c, 300-f, 200-f). Each edge is
        // clamped so the client area never has negative size.
        if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME) != 0) {
          calc->rect.left += kFrameWidth;
          calc->rect.right -= kFrameWidth;
          calc->rect.bottom -= kFrameWidth;
          calc->rect.top += kFrameWidth + ((style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0);
          if (calc->rect.right < calc->rect.left) calc->rect.right = calc->rect.left;
          if (calc->rect.bottom < calc->rect.top) calc->rect.bottom = calc->rect.top;
        }
      }
      return 0;
    default:
      return 0;
  }
}

bool register_class(const WindowClass& cls) {
  std::lock_guard lk(rt().mu);
  // A class whose name is already registered is not replaced; the call answers false.
  return rt().classes.emplace(cls.name, cls).second;
}

std::optional<WindowClass> find_class(std::string_view name) {
  std::lock_guard lk(rt().mu);
  auto it = rt().classes.find(name);
  if (it == rt().classes.end()) return std::nullopt;
  return it->second;
}

Hwnd create_window(const CreateWindowParams& params, WindowHandler* handler) {
  auto me = current_queue();
  auto w = std::make_shared<Window>();
  {
    std::lock_guard lk(rt().mu);
    bool child = (params.style & WS_CHILD) != 0;
    Hwnd parent = child ? params.parent : 0;
    // A child must have a live parent, or creation fails with 0. A window that is not a child
    // takes params.owner, or otherwise params.parent, as its owner. An owner that no longer exists
    // is silently dropped.
    Hwnd owner = child ? 0 : (params.owner != 0 ? params.owner : params.parent);
    if (child) {
      Window* p = window_locked(parent);
      if (p == nullptr) return 0;
    }
    if (owner != 0 && window_locked(owner) == nullptr) owner = 0;
    // Any class name used is registered implicitly; emplace leaves an existing class as it is.
    rt().classes.emplace(params.class_name, WindowClass{params.class_name, 0});
    // The handle packs the process id into its high 32 bits and a serial number into its low 32
    // bits.
    w->hwnd = (static_cast<Hwnd>(rt().pid) << 32) | rt().next_serial++;
    w->thread = me->id;
    w->class_name = params.class_name;
    w->title = params.title;
    // WS_VISIBLE is stripped here and applied after WM_CREATE through show_window, so the show
    // messages reach a window that has been fully created.
    w->style = params.style & ~WS_VISIBLE;
    w->ex_style = params.ex_style;
    w->parent = parent;
    w->owner = owner;
    w->control_id = params.control_id;
    w->rect = params.rect;
    w->client = {0, 0, params.rect.width(), params.rect.height()};
    w->restore_rect = params.rect;
    w->handler = handler;
    rt().windows.emplace(w->hwnd, w);
    if (parent != 0) {
      window_locked(parent)->children.push_back(w->hwnd);
    } else {
      rt().zorder.insert(rt().zorder.begin(), w->hwnd);
      // The thread that creates the first top-level window is recorded as the main thread.
      if (rt().main_thread == 0) rt().main_thread = me->id;
    }
  }
  Hwnd hwnd = w->hwnd;
  if (w->parent == 0) display_backend().window_created(hwnd);
  recalc_client(hwnd);
  LResult r = call_handler(hwnd, Message{hwnd, WM_CREATE, 0, 0, Payload::of(params)});
  // A WM_CREATE answer of -1 destroys the window and returns 0. So does a handler that destroyed
  // the window during WM_CREATE.
  if (r == -1) {
    destroy_here(hwnd);
    return 0;
  }
  if (!is_local_window(hwnd)) return 0;
  if ((params.style & WS_VISIBLE) != 0)
    show_window(hwnd, (params.style & WS_CHILD) != 0 ? ShowCommand::show_na : ShowCommand::show);
  return hwnd;
}

bool destroy_window(Hwnd hwnd) {
  // Foreign handles are refused. Destruction always runs on the window's own thread.
  if (is_foreign(hwnd)) return false;
  bool ok = false;
  on_owner_thread(hwnd, [&] { ok = destroy_here(hwnd); });
  return ok;
}

bool is_window(Hwnd hwnd) {
  if (is_foreign(hwnd)) {
    RemoteRouter* r = remote_router();
    return r != nullptr && r->exists(hwnd);
  }
  return is_local_window(hwnd);
}

bool is_local_window(Hwnd hwnd) {
  std::lock_guard lk(rt().mu);
  return window_locked(hwnd) != nullptr;
}

WindowHandler* window_handler(Hwnd hwnd) {
  return read_window(hwnd, nullptr, [&](const Window& w) { return w.handler; });
}

ThreadId window_thread(Hwnd hwnd) {
  return read_window(hwnd, 0, [&](const Window& w) { return w.thread; });
}

std::uint32_t window_process_id(Hwnd hwnd) {
  if (is_foreign(hwnd)) {
    RemoteRouter* r = remote_router();
    if (r == nullptr) return 0;
    return r->process_id(hwnd).value_or(0);
  }
  // Local windows report this process's id; unknown handles report 0.
  return is_local_window(hwnd) ? rt().pid : 0;
}

std::string window_title(Hwnd hwnd) {
  if (is_foreign(hwnd)) {
    RemoteRouter* r = remote_router();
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
  // Only top-level windows tell the backend about a new title.
  if (top) display_backend().window_title(hwnd, title);
  return ok;
}

std::string window_class_name(Hwnd hwnd) {
  if (is_foreign(hwnd)) {
    RemoteRouter* r = remote_router();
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
  // WS_VISIBLE keeps its current value, so visibility changes only through show_window.
  return change_window(hwnd, [&](Window& w) { w.style = (style & ~WS_VISIBLE) | (w.style & WS_VISIBLE); });
}

bool set_window_ex_style(Hwnd hwnd, std::uint32_t ex_style) {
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
  return root_locked(hwnd);
}

int control_id(Hwnd hwnd) {
  return read_window(hwnd, 0, [&](const Window& w) { return w.control_id; });
}

// Searches direct children only and answers the first one with the given id.
Hwnd child_by_control_id(Hwnd parent, int id) {
  std::lock_guard lk(rt().mu);
  Window* p = window_locked(parent);
  if (p == nullptr) return 0;
  for (Hwnd c : p->children) {
    Window* w = window_locked(c);
    if (w != nullptr && w->control_id == id) return c;
  }
  return 0;
}

namespace {
// Collects descendants depth-first, each parent before its children.
void collect_children_locked(const Window& w, std::vector<ChildWindow>& out) {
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

void invalidate_window(Hwnd hwnd, const Rect& client) {
  // An empty rectangle is not passed on to the backend.
  if (!client.empty()) display_backend().invalidate(hwnd, client);
}

bool set_popup_kind(Hwnd hwnd, PopupKind kind) {
  return change_window(hwnd, [&](Window& w) { w.popup = kind; });
}

PopupKind popup_kind(Hwnd hwnd) {
  return read_window(hwnd, PopupKind::none, [&](const Window& w) { return w.popup; });
}

Rect window_rect(Hwnd hwnd) {
  return read_window(hwnd, Rect{}, [&](const Window& w) { return screen_rect_locked(w); });
}

Rect client_rect(Hwnd hwnd) {
  // Only the size counts; the client area's offset inside the frame is dropped.
  return read_window(hwnd, Rect{}, [&](const Window& w) {
    return Rect{0, 0, w.client.width(), w.client.height()};
  });
}

bool move_window(Hwnd hwnd, const Rect& rect) {
  return on_owner_thread(hwnd, [&] {
    // The size kind follows the maximized flag, so moving a maximized window reports
    // SIZE_MAXIMIZED.
    WParam kind = is_maximized(hwnd) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    set_rect_here(hwnd, rect, kind);
  });
}

Point client_to_screen(Hwnd hwnd, Point p) {
  // Adds the window's screen origin and its client offset. An unknown window returns p unchanged.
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

bool center_window(Hwnd hwnd) {
  Hwnd owner = owner_window(hwnd);
  Rect work = work_area(owner != 0 ? owner : hwnd);
  Rect r = window_rect(hwnd);
  // The reads above give empty defaults for a missing window, so existence is checked only after
  // them.
  if (!is_local_window(hwnd)) return false;
  int x = work.left + (work.width() - r.width()) / 2;
  int y = work.top + (work.height() - r.height()) / 2;
  // A window larger than the work area is pinned to the work area's top-left corner rather than
  // centered off-screen. A child's target is then converted into its parent's client coordinates.
  x = std::max(work.left, x);
  y = std::max(work.top, y);
  Rect target = Rect::from_size(x, y, r.width(), r.height());
  Hwnd parent = parent_window(hwnd);
  if (parent != 0) {
    Point o = client_to_screen(parent, {0, 0});
    target = target.offset(-o.x, -o.y);
  }
  return move_window(hwnd, target);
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

bool show_window(Hwnd hwnd, ShowCommand cmd) {
  bool was_visible = false;
  bool ok = on_owner_thread(hwnd, [&] {
    was_visible = (window_style(hwnd) & WS_VISIBLE) != 0;
    bool top = is_top_level(hwnd);
    // Only the restore, show_normal, show_maximized and show commands activate a top-level window.
    // The minimize commands always deactivate it, and show_no_activate, show_na and hide never
    // activate.
    switch (cmd) {
      case ShowCommand::hide:
        set_visible_here(hwnd, false);
        break;
      case ShowCommand::show_normal:
      case ShowCommand::restore:
        restore_here(hwnd);
        set_visible_here(hwnd, true);
        if (top) activate_here(hwnd);
        break;
      case ShowCommand::show_minimized:
      case ShowCommand::minimize:
      case ShowCommand::show_min_no_active: {
        minimize_here(hwnd);
        set_visible_here(hwnd, true);
        auto q = current_queue();
        deactivate_here(*q, hwnd);
        break;
      }
      case ShowCommand::show_maximized:
        maximize_here(hwnd);
        set_visible_here(hwnd, true);
        if (top) activate_here(hwnd);
        break;
      case ShowCommand::show_no_activate:
        restore_here(hwnd);
        set_visible_here(hwnd, true);
        break;
      case ShowCommand::show:
        set_visible_here(hwnd, true);
        if (top) activate_here(hwnd);
        break;
      case ShowCommand::show_na:
        set_visible_here(hwnd, true);
        break;
    }
  });
  // Answers whether the window was visible before the call, and false when it could not be run on
  // the owner thread.
  return ok && was_visible;
}

bool is_visible(Hwnd hwnd) {
  if (is_foreign(hwnd)) {
    RemoteRouter* r = remote_router();
    return r != nullptr && r->visible(hwnd).value_or(false);
  }
  return read_window(hwnd, false, [](const Window& w) { return visible_locked(w); });
}

bool is_minimized(Hwnd hwnd) {
  return read_window(hwnd, false, [&](const Window& w) { return w.minimized; });
}

bool is_maximized(Hwnd hwnd) {
  return read_window(hwnd, false, [&](const Window& w) { return w.maximized; });
}

bool enable_window(Hwnd hwnd, bool enable) {
  return change_window(hwnd, [&](Window& w) {
    if (enable)
      w.style &= ~WS_DISABLED;
    else
      w.style |= WS_DISABLED;
  });
}

bool is_enabled(Hwnd hwnd) {
  return read_window(hwnd, false, [&](const Window& w) { return (w.style & WS_DISABLED) == 0; });
}

Hwnd foreground_window() {
  std::lock_guard lk(rt().mu);
  // Foreground is process-wide, and an answer of 0 stands for a window that has since been
  // destroyed.
  return window_locked(rt().foreground) != nullptr ? rt().foreground : 0;
}

bool set_foreground_window(Hwnd hwnd) {
  return on_owner_thread(hwnd, [&] { activate_here(hwnd); });
}

Hwnd active_window() {
  auto q = current_queue();
  std::lock_guard lk(rt().mu);
  // The active window is per thread: it is read from the calling thread's queue.
  return window_locked(q->active) != nullptr ? q->active : 0;
}

bool set_active_window(Hwnd hwnd) { return set_foreground_window(hwnd); }

Hwnd set_focus(Hwnd hwnd) {
  // Clearing the focus acts on the calling thread's queue. Any other value runs on the window's
  // own thread.
  if (hwnd == 0) return focus_here(0);
  Hwnd old = 0;
  on_owner_thread(hwnd, [&] { old = focus_here(hwnd); });
  return old;
}

Hwnd focus_window() {
  auto q = current_queue();
  std::lock_guard lk(rt().mu);
  return window_locked(q->focus) != nullptr ? q->focus : 0;
}

Hwnd focus_window_of_thread(ThreadId thread) {
  std::lock_guard lk(rt().mu);
  ThreadQueue* q = queue_locked(thread);
  if (q == nullptr || window_locked(q->focus) == nullptr) return 0;
  return q->focus;
}

namespace {
// Topmost windows come first, then the rest; within each group windows are listed front to back.
std::vector<Hwnd> top_levels_locked() {
  std::vector<Hwnd> out;
  for (Hwnd h : rt().zorder) {
    Window* w = window_locked(h);
    if (w != nullptr && (w->ex_style & WS_EX_TOPMOST) != 0) out.push_back(h);
  }
  for (Hwnd h : rt().zorder) {
    Window* w = window_locked(h);
    if (w != nullptr && (w->ex_style & WS_EX_TOPMOST) == 0) out.push_back(h);
  }
  return out;
}

Hwnd deepest_locked(Window& w, Point screen) {
  // Children are checked from last to first, so the child added last wins where children overlap.
  // The search descends into the deepest visible child that contains the point.
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    Window* c = window_locked(*it);
    if (c == nullptr || (c->style & WS_VISIBLE) == 0) continue;
    if (screen_rect_locked(*c).contains(screen)) return deepest_locked(*c, screen);
  }
  return w.hwnd;
}
}  // namespace

std::vector<Hwnd> top_level_windows() {
  std::lock_guard lk(rt().mu);
  return top_levels_locked();
}

Hwnd window_from_point(Point screen) {
  std::lock_guard lk(rt().mu);
  // Hidden top-level windows are skipped. The answer is the deepest child of the first visible
  // top-level window, in topmost-first order, that contains the point.
  for (Hwnd h : top_levels_locked()) {
    Window* w = window_locked(h);
    if (w == nullptr || (w->style & WS_VISIBLE) == 0) continue;
    if (screen_rect_locked(*w).contains(screen)) return deepest_locked(*w, screen);
  }
  return 0;
}

Hwnd find_window(std::string_view class_name, std::string_view title, Hwnd after) {
  std::string cls(class_name), ttl(title);
  if (!is_foreign(after)) {
    std::vector<Hwnd> candidates;
    {
      std::lock_guard lk(rt().mu);
      for (auto& [h, w] : rt().windows) {
        // An empty class or title matches any. Only alive top-level windows with handles above
        // `after` count, and the lowest of them is answered.
        if (!w->alive || w->parent != 0 || h <= after) continue;
        if (!cls.empty() && w->class_name != cls) continue;
        if (!ttl.empty() && w->title != ttl) continue;
        candidates.push_back(h);
      }
    }
    if (!candidates.empty()) return *std::min_element(candidates.begin(), candidates.end());
    // When no local window matches, the remote search starts from the beginning. A foreign `after`
    // skips the local search altogether.
    after = 0;
  }
  RemoteRouter* r = remote_router();
  return r == nullptr ? 0 : r->find_top_level(after, cls, ttl);
}

}  // namespace platform::desktop
