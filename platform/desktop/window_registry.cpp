// Windows: the registry of classes and windows, creation and destruction, lookups.
#include "platform/desktop/window.h"

#include <algorithm>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/remote_router.h"
#include "platform/desktop/runtime.h"
#include "platform/desktop/window_internal.h"

namespace platform::desktop {

using namespace detail;

namespace detail {

std::string window_label_locked(const Window& w) {
  // The runtime's own boxes, menus and balloons ("#..." classes with no skin
  // file, or the kit's "#box", "#menu", "#balloon") have lines of their own;
  // a program's skinned dialog of class "#32770" is journaled as any window.
  if (w.skin.starts_with('#') || (w.skin.empty() && w.class_name.starts_with('#'))) return {};
  // The label is the title followed by the skin in brackets, falling back to the class in
  // parentheses. For example, title "Main" with skin "a.skin" gives "Main [a.skin]", and no title
  // or skin with class "Edit" gives "(Edit)".
  std::string label = w.title;
  if (!w.skin.empty()) label += (label.empty() ? "[" : " [") + w.skin + "]";
  if (label.empty()) label = "(" + w.class_name + ")";
  return label;
}

void journal_visibility(const std::string& label, bool shown) {
  // An empty label, as produced for the runtime's own windows, writes nothing.
  if (!label.empty()) journal(shown ? "window-shown" : "window-hidden", label);
}

// Walks up through parents. A window counts as its own descendant, and a chain broken by a missing
// window answers false.
bool is_descendant_locked(Hwnd hwnd, Hwnd ancestor) {
  while (hwnd != 0) {
    if (hwnd == ancestor) return true;
    Window* w = window_locked(hwnd);
    if (w == nullptr) return false;
    hwnd = w->parent;
  }
  return false;
}

// Returns 0 for an unknown handle; otherwise returns the first window with no parent, which may be
// hwnd itself.
Hwnd root_locked(Hwnd hwnd) {
  for (;;) {
    Window* w = window_locked(hwnd);
    if (w == nullptr) return 0;
    if (w->parent == 0) return hwnd;
    hwnd = w->parent;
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
    // The destroying flag makes a repeated call for the same window return false instead of
    // running the teardown twice.
    if (w == nullptr || w->destroying) return false;
    w->destroying = true;
    // Owned windows are only collected under the lock. They are destroyed after it is released,
    // because destroying them calls handlers.
    for (auto& [h, other] : rt().windows)
      if (other->alive && other->owner == hwnd) owned.push_back(h);
  }
  // Local handles grow with next_serial under one process id, so sorting destroys owned windows in
  // creation order.
  std::sort(owned.begin(), owned.end());
  for (Hwnd o : owned) destroy_window(o);

  // WM_DESTROY arrives while the children still exist, since they are torn down only afterwards.
  call_handler(hwnd, Message{hwnd, WM_DESTROY, 0, 0, {}});

  std::vector<Hwnd> children;
  {
    std::lock_guard lk(rt().mu);
    if (Window* w = window_locked(hwnd)) children = w->children;
  }
  // Children are torn down directly on this thread, and each one recurses into its own children.
  for (Hwnd c : children) destroy_here(c);

  bool journal_hide = false;
  bool top_level = false;
  std::string label;
  Hwnd old_focus = 0;
  auto q = current_queue();
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    // A handler may have removed the window during the calls above. In that case teardown stops
    // here and returns false.
    if (w == nullptr) return false;
    top_level = w->parent == 0;
    journal_hide = top_level && (w->style & WS_VISIBLE) != 0;
    label = window_label_locked(*w);
    // Only timers on the current thread's queue whose key starts with this window are dropped.
    for (auto it = q->timers.begin(); it != q->timers.end();) {
      if (it->first.first == hwnd)
        it = q->timers.erase(it);
      else
        ++it;
    }
    // Pending non-closure sends aimed at this window are marked gone and their waiting senders
    // woken, then removed. Closure requests stay queued.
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
    // From here find_window and owned-window scans skip the window, though it stays in
    // rt().windows until after WM_NCDESTROY.
    w->alive = false;
    std::erase(rt().zorder, hwnd);
    if (w->parent != 0) {
      auto pit = rt().windows.find(w->parent);
      if (pit != rt().windows.end()) std::erase(pit->second->children, hwnd);
    }
    // Active, focus and foreground are cleared without sending any kill-focus or deactivation
    // messages.
    if (q->active == hwnd) q->active = 0;
    if (q->focus == hwnd) {
      old_focus = hwnd;
      q->focus = 0;
    }
    if (rt().foreground == hwnd) rt().foreground = 0;
  }
  (void)old_focus;
  forget_window_tray(hwnd);
  forget_window_hotkeys(hwnd);
  if (journal_hide) journal_visibility(label, false);
  // Only top-level windows are reported to the backend, matching create_window.
  if (top_level) display_backend().window_destroyed(hwnd);

  // WM_NCDESTROY is the last message. Afterwards the handler pointer is detached and the entry
  // erased under the lock, and on_final_message runs outside the lock with no registry entry left.
  call_handler(hwnd, Message{hwnd, WM_NCDESTROY, 0, 0, {}}, true);
  WindowHandler* handler = nullptr;
  {
    std::lock_guard lk(rt().mu);
    auto it = rt().windows.find(hwnd);
    if (it != rt().windows.end()) {
      handler = it->second->handler;
      it->second->handler = nullptr;
      rt().windows.erase(it);
    }
  }
  if (handler != nullptr) handler->on_final_message(hwnd);
  return true;
}

std::vector<Hwnd> top_levels_locked() {
  std::vector<Hwnd> out;
  // Two passes over rt().zorder keep z-order within each group, with topmost windows first and
  // then the rest.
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

}  // namespace detail

bool register_class(const WindowClass& cls) {
  std::lock_guard lk(rt().mu);
  // An existing class of the same name is kept, and false is returned.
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
    // A child gets the given parent and no owner. A non-child gets no parent and is owned by
    // params.owner, or by params.parent when no owner is given. For example, a pop-up with parent
    // 7 and owner 0 ends with parent 0 and owner 7.
    bool child = (params.style & WS_CHILD) != 0;
    Hwnd parent = child ? params.parent : 0;
    Hwnd owner = child ? 0 : (params.owner != 0 ? params.owner : params.parent);
    if (child) {
      Window* p = window_locked(parent);
      // A child whose parent is missing fails with 0, while a missing owner is simply dropped.
      if (p == nullptr) return 0;
    }
    if (owner != 0 && window_locked(owner) == nullptr) owner = 0;
    // An unregistered class name is added on the fly. emplace leaves an existing registration
    // untouched.
    rt().classes.emplace(params.class_name, WindowClass{params.class_name, 0});
    // The process id fills the upper 32 bits and a per-process serial the lower, so local handles
    // increase in creation order. For example, pid 5 with serial 3 gives 0x500000003.
    w->hwnd = (static_cast<Hwnd>(rt().pid) << 32) | rt().next_serial++;
    w->thread = me->id;
    w->class_name = params.class_name;
    w->title = params.title;
    // WS_VISIBLE is stripped so the window starts hidden. show_window below makes it visible after
    // WM_CREATE, with the usual messages.
    w->style = params.style & ~WS_VISIBLE;
    w->ex_style = params.ex_style;
    w->parent = parent;
    w->owner = owner;
    w->control_id = params.control_id;
    w->rect = params.rect;
    // The client starts as the whole window and is replaced by recalc_client's answer before
    // WM_CREATE.
    w->client = {0, 0, params.rect.width(), params.rect.height()};
    w->restore_rect = params.rect;
    w->handler = handler;
    rt().windows.emplace(w->hwnd, w);
    if (parent != 0) {
      window_locked(parent)->children.push_back(w->hwnd);
    } else {
      // New top-level windows go to the front of the z-order, and the first thread to create one
      // is recorded as main_thread.
      rt().zorder.insert(rt().zorder.begin(), w->hwnd);
      if (rt().main_thread == 0) rt().main_thread = me->id;
    }
  }
  Hwnd hwnd = w->hwnd;
  if (w->parent == 0) display_backend().window_created(hwnd);
  recalc_client(hwnd);
  LResult r = call_handler(hwnd, Message{hwnd, WM_CREATE, 0, 0, Payload::of(params)});
  // A handler answering -1 to WM_CREATE aborts creation: the window is torn down and 0 returned.
  if (r == -1) {
    destroy_here(hwnd);
    return 0;
  }
  // A window destroyed by its own handler during WM_CREATE also yields 0.
  if (!is_local_window(hwnd)) return 0;
  if ((params.style & WS_VISIBLE) != 0)
    show_window(hwnd, (params.style & WS_CHILD) != 0 ? ShowCommand::show_na : ShowCommand::show);
  return hwnd;
}

bool destroy_window(Hwnd hwnd) {
  if (is_foreign(hwnd)) return false;
  bool ok = false;
  // Destruction runs on the owning thread, and ok reports whether this call did the teardown.
  on_owner_thread(hwnd, [&] { ok = destroy_here(hwnd); });
  return ok;
}

bool is_window(Hwnd hwnd) {
  if (is_foreign(hwnd)) {
    RemoteRouter* r = remote_router();
    // A foreign handle exists only if a remote router is present and confirms it.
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
  // Any local window reports this process's id, and an unknown handle reports 0.
  return is_local_window(hwnd) ? rt().pid : 0;
}

std::vector<Hwnd> top_level_windows() {
  std::lock_guard lk(rt().mu);
  return top_levels_locked();
}

Hwnd find_window(std::string_view class_name, std::string_view title, Hwnd after) {
  std::string cls(class_name), ttl(title);
  // Local top-level windows with handles above after are searched, and an empty class or title
  // matches anything. The smallest match is returned, so repeated calls walk local windows in
  // creation order.
  if (!is_foreign(after)) {
    std::vector<Hwnd> candidates;
    {
      std::lock_guard lk(rt().mu);
      for (auto& [h, w] : rt().windows) {
        if (!w->alive || w->parent != 0 || h <= after) continue;
        if (!cls.empty() && w->class_name != cls) continue;
        if (!ttl.empty() && w->title != ttl) continue;
        candidates.push_back(h);
      }
    }
    if (!candidates.empty()) return *std::min_element(candidates.begin(), candidates.end());
    // Once local matches run out, the remote search starts from 0. A foreign after skips the local
    // pass and is handed to the router as is.
    after = 0;
  }
  RemoteRouter* r = remote_router();
  return r == nullptr ? 0 : r->find_top_level(after, cls, ttl);
}

}  // namespace platform::desktop
