// Windows: show states, activation and keyboard focus.
#include "platform/desktop/window.h"

#include "platform/desktop/display_backend.h"
#include "platform/desktop/monitor.h"
#include "platform/desktop/remote_router.h"
#include "platform/desktop/runtime.h"
#include "platform/desktop/window_internal.h"

namespace platform::desktop {

using namespace detail;

namespace detail {

bool visible_locked(const Window& w) {
  // A window is visible only if it and every ancestor carry WS_VISIBLE. A missing ancestor counts
  // as hidden.
  if ((w.style & WS_VISIBLE) == 0) return false;
  if (w.parent == 0) return true;
  Window* p = window_locked(w.parent);
  return p != nullptr && visible_locked(*p);
}

void deactivate_here(ThreadQueue& q, Hwnd hwnd) {
  {
    std::lock_guard lk(rt().mu);
    // Nothing happens unless hwnd is this queue's active window. Foreground is cleared only if it
    // matches.
    if (q.active != hwnd) return;
    q.active = 0;
    if (rt().foreground == hwnd) rt().foreground = 0;
  }
  // Both messages carry wparam 0 and no partner window in lparam.
  call_handler(hwnd, Message{hwnd, WM_NCACTIVATE, 0, 0, {}});
  call_handler(hwnd, Message{hwnd, WM_ACTIVATE, 0, 0, {}});
}

void activate_here(Hwnd hwnd) {
  auto q = current_queue();
  Hwnd old = 0;
  {
    std::lock_guard lk(rt().mu);
    // Activation always applies to the root, so activating a child activates its top-level window.
    hwnd = root_locked(hwnd);
    if (hwnd == 0) return;
    // Foreground and the front of the z-order are set even when the window is already active, so a
    // repeat call still raises it and only the messages are skipped.
    rt().foreground = hwnd;
    std::erase(rt().zorder, hwnd);
    rt().zorder.insert(rt().zorder.begin(), hwnd);
    old = q->active;
    if (old == hwnd) return;
    q->active = hwnd;
  }
  // The old window hears first, with the new one in lparam, then the new one with the old in
  // lparam. The backend is told last.
  if (old != 0) {
    call_handler(old, Message{old, WM_NCACTIVATE, 0, 0, {}});
    call_handler(old, Message{old, WM_ACTIVATE, 0, static_cast<LParam>(hwnd), {}});
  }
  call_handler(hwnd, Message{hwnd, WM_NCACTIVATE, 1, 0, {}});
  call_handler(hwnd, Message{hwnd, WM_ACTIVATE, 1, static_cast<LParam>(old), {}});
  display_backend().window_activated(hwnd);
}

Hwnd focus_here(Hwnd hwnd) {
  auto q = current_queue();
  Hwnd old = 0;
  {
    std::lock_guard lk(rt().mu);
    old = q->focus;
    // Refocusing the current window returns it and sends nothing.
    if (old == hwnd) return old;
    q->focus = hwnd;
  }
  // The kill-focus message goes to the old window before the set-focus message goes to the new
  // one.
  if (old != 0) call_handler(old, Message{old, WM_KILLFOCUS, hwnd, 0, {}});
  if (hwnd != 0) {
    call_handler(hwnd, Message{hwnd, WM_SETFOCUS, old, 0, {}});
    // Taking focus also activates the root of the focused window. Focus 0 only clears focus and
    // activates nothing.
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
  // visibility. A window destroyed during the call is left alone.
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
  // Only top-level windows are journaled and reported to the backend.
  if (top) {
    journal_visibility(label, visible);
    display_backend().window_visibility(hwnd, visible);
  }
  // On hide, focus is cleared if it is in this window or a descendant, and activation is dropped
  // if this was the active window.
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
    // Minimizing keeps the rect and restore_rect and leaves the maximized flag as it is.
    if (w == nullptr || w->minimized) return;
    w->minimized = true;
    w->style |= WS_MINIMIZE;
  }
  display_backend().window_minimized(hwnd, true);
  // The WM_SIZE lparam is 0, so a minimized window reports zero size.
  call_handler(hwnd, Message{hwnd, WM_SIZE, SIZE_MINIMIZED, 0, {}});
}

void maximize_here(Hwnd hwnd) {
  Rect work = work_area(hwnd);
  MinMaxInfo info;
  info.max_position = {work.left, work.top};
  // By default the window would fill the work area. For example, a work area {0, 0, 1920, 1040}
  // proposes position (0, 0) and size 1920x1040.
  info.max_size = {work.width(), work.height()};
  info.max_track = info.max_size;
  Payload p = Payload::of(info);
  call_handler(hwnd, Message{hwnd, WM_GETMINMAXINFO, 0, 0, p});
  // The handler may change the proposal during WM_GETMINMAXINFO, so the payload's values are read
  // back.
  info = *p.get<MinMaxInfo>();
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    if (w == nullptr) return;
    // restore_rect is saved only from the normal state, so maximizing twice, or from minimized,
    // keeps the earlier normal rect.
    if (!w->maximized && !w->minimized) w->restore_rect = w->rect;
    w->maximized = true;
    w->minimized = false;
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
  }
  Rect target = Rect::from_size(info.max_position.x, info.max_position.y, info.max_size.cx, info.max_size.cy);
  // If the rect already had the maximized size, set_rect_here sent no WM_SIZE, so one is sent
  // here.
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
    // Restoring from minimized leaves the maximized flag as it was, so a window minimized from
    // maximized comes back maximized. That case sends only WM_SIZE with SIZE_MAXIMIZED.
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
    // A window in neither state gets no message, while a maximized one returns to restore_rect.
    if (!set_rect_here(hwnd, back, SIZE_RESTORED)) send_size(hwnd, SIZE_RESTORED);
  }
}

}  // namespace detail

bool show_window(Hwnd hwnd, ShowCommand cmd) {
  bool was_visible = false;
  bool ok = on_owner_thread(hwnd, [&] {
    // The pre-call visibility is what show_window returns, and false is returned when the call did
    // not run.
    was_visible = (window_style(hwnd) & WS_VISIBLE) != 0;
    bool top = is_top_level(hwnd);
    switch (cmd) {
      case ShowCommand::hide:
        set_visible_here(hwnd, false);
        break;
      case ShowCommand::show_normal:
      case ShowCommand::restore:
        restore_here(hwnd);
        set_visible_here(hwnd, true);
        // Only top-level windows are activated; a child is just shown.
        if (top) activate_here(hwnd);
        break;
      case ShowCommand::show_minimized:
      case ShowCommand::minimize:
      case ShowCommand::show_min_no_active: {
        minimize_here(hwnd);
        set_visible_here(hwnd, true);
        auto q = current_queue();
        // All three minimize commands show the window and then drop its activation.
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
  return ok && was_visible;
}

bool is_visible(Hwnd hwnd) {
  if (is_foreign(hwnd)) {
    RemoteRouter* r = remote_router();
    // A foreign window counts as visible only if a router exists and reports it visible.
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
  // A foreground handle whose window is gone reads as 0.
  return window_locked(rt().foreground) != nullptr ? rt().foreground : 0;
}

bool set_foreground_window(Hwnd hwnd) {
  return on_owner_thread(hwnd, [&] { activate_here(hwnd); });
}

Hwnd active_window() {
  auto q = current_queue();
  std::lock_guard lk(rt().mu);
  // The active window is per thread, read from the caller's queue.
  return window_locked(q->active) != nullptr ? q->active : 0;
}

// Identical to set_foreground_window, since activation and foreground are set together.
bool set_active_window(Hwnd hwnd) { return set_foreground_window(hwnd); }

Hwnd set_focus(Hwnd hwnd) {
  // Clearing focus works on the caller's own queue. Any other handle is focused on its owning
  // thread, and that thread's queue focus changes.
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
  // 0 is returned when the thread has no queue or its focus window is gone.
  if (q == nullptr || window_locked(q->focus) == nullptr) return 0;
  return q->focus;
}

}  // namespace platform::desktop
