/*
 * Routes a window's messages to a tree of controls and keeps the per-window state they share:
 * focus, hot, capture, tooltip, timers and a queue of notifications. A global registry maps each
 * window handle to its manager; init fills it and the destructor empties it. message_handler and
 * synchronous delivery raise a depth count. While depth is above zero, removed controls wait in
 * released_ and are destroyed only after the outermost call returns. Layout is lazy: attach,
 * WM_SIZE and set_client_size mark it dirty, and hit tests, caret queries and tab order settle it
 * first.
 */
#include "platform/kit/paint_manager.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/desktop/message_loop.h"
#include "platform/desktop/text_input.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/window.h"
#include "platform/kit/control_hooks.h"
#include "platform/kit/edit.h"
#include "platform/kit/label.h"
#include "platform/kit/modal_presenter.h"
#include "platform/kit/option.h"
#include "platform/kit/rich_edit.h"
#include "platform/kit/snapshot.h"
#include "platform/kit/tooltip_window.h"

namespace platform::kit {

namespace dk = platform::desktop;

namespace {

// Guards only the registry map, not the managers it points to.
std::mutex& registry_mutex() {
  static std::mutex m;
  return m;
}
// Never destroyed: windows may outlive static destruction order.
std::map<dk::Hwnd, PaintManager*>& registry() {
  static auto* r = new std::map<dk::Hwnd, PaintManager*>();
  return *r;
}

// True when x is top or has top among its ancestors. A null x gives false.
bool in_subtree(const Control* x, const Control* top) {
  for (const Control* c = x; c != nullptr; c = c->parent()) {
    if (c == top) return true;
  }
  return false;
}

}  // namespace

// The lookup happens under the lock, but the returned pointer is used without it.
PaintManager* find_paint_manager(dk::Hwnd hwnd) {
  std::lock_guard lock(registry_mutex());
  auto it = registry().find(hwnd);
  return it == registry().end() ? nullptr : it->second;
}

// Lists the names the window's find() resolves to no control, in the order given.
std::vector<std::string> missing_controls(dk::Hwnd window, const std::vector<std::string_view>& names) {
  std::vector<std::string> missing;
  for (std::string_view name : names)
    if (find(window, name) == nullptr) missing.emplace_back(name);
  return missing;
}

// Counts nested message handling and synchronous delivery. A nonzero depth_ means control code may
// be on the stack, so release keeps controls instead of destroying them.
struct PaintManager::DepthGuard {
  explicit DepthGuard(PaintManager& pm) : pm_(pm) { ++pm_.depth_; }
  ~DepthGuard() { --pm_.depth_; }
  PaintManager& pm_;
};

PaintManager::PaintManager() = default;

// destroying_ is set first so that control_destroyed returns at once for the rest of teardown. The
// registry entry is erased only if it still points to this manager. The state pointers are nulled
// before root_ is destroyed.
PaintManager::~PaintManager() {
  destroying_ = true;
  hide_tooltip();
  if (hwnd_ != 0) {
    {
      std::lock_guard lock(registry_mutex());
      auto it = registry().find(hwnd_);
      if (it != registry().end() && it->second == this) registry().erase(it);
    }
    for (const auto& [kid, t] : timers_) dk::kill_timer(hwnd_, kid);
  }
  focus_ = nullptr;
  active_focus_ = nullptr;
  capture_ = nullptr;
  hot_ = nullptr;
  queue_.clear();
  root_.reset();
  released_.clear();
}

// Calling init again with another handle first drops the old registry entry. post_async does
// nothing without a handle, so notifications queued before init are posted here.
void PaintManager::init(dk::Hwnd hwnd) {
  if (hwnd_ != 0) {
    std::lock_guard lock(registry_mutex());
    registry().erase(hwnd_);
  }
  hwnd_ = hwnd;
  {
    std::lock_guard lock(registry_mutex());
    registry()[hwnd] = this;
  }
  install_control_hooks();
  install_window_painter();
  install_modal_presenter();
  if (!skin_file_.empty()) dk::set_window_skin(hwnd_, skin_file_);
  if (!queue_.empty()) post_async();
}

// The previous root goes through release, so it dies now or later depending on depth. With a skin
// size, the window is resized to it and keeps its position. The window-init notification is queued
// only once per manager, even across later attaches.
Control* PaintManager::attach(std::unique_ptr<Control> root) {
  if (root_) release(std::move(root_));
  root_ = std::move(root);
  if (!root_) return nullptr;
  root_->set_manager(this, nullptr);
  if (hwnd_ != 0 && skin_.size.cx > 0 && skin_.size.cy > 0) {
    Rect wr = dk::window_rect(hwnd_);
    if (wr.width() != skin_.size.cx || wr.height() != skin_.size.cy) {
      dk::move_window(hwnd_, Rect::from_size(wr.left, wr.top, skin_.size.cx, skin_.size.cy));
    }
  }
  layout_dirty_ = true;
  invalidate_all();
  if (!window_init_sent_) {
    window_init_sent_ = true;
    send_notify(root_.get(), kNotifyWindowInit, 0, 0, true);
  }
  return root_.get();
}

Control* PaintManager::find_control(std::string_view name) const {
  if (!root_ || name.empty()) return nullptr;
  return root_->find_by_name(name);
}

// Hit testing settles a pending layout first, so it uses current rects.
Control* PaintManager::find_control(Point client) {
  if (!root_) return nullptr;
  if (layout_dirty_) update_layout();
  return root_->find_at(client);
}

// Null and duplicate handlers are ignored, so each handler is notified once per notification.
void PaintManager::add_notifier(NotifyHandler* handler) {
  if (handler != nullptr && std::find(notifiers_.begin(), notifiers_.end(), handler) == notifiers_.end()) {
    notifiers_.push_back(handler);
  }
}

void PaintManager::add_pre_message_filter(MessageFilter* filter) {
  if (filter != nullptr && std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) {
    filters_.push_back(filter);
  }
}

void PaintManager::remove_pre_message_filter(MessageFilter* filter) {
  filters_.erase(std::remove(filters_.begin(), filters_.end(), filter), filters_.end());
}

// The notification carries the last mouse point handled, not a point taken when it is sent.
void PaintManager::send_notify(Control* sender, std::string_view type, dk::WParam w, dk::LParam l,
                               bool async) {
  Notification n;
  n.type = std::string(type);
  n.sender = sender;
  n.point = last_mouse_;
  n.wparam = w;
  n.lparam = l;
  send_notify(std::move(n), async);
}

void PaintManager::send_notify(Notification n, bool async) {
  if (async) {
    queue_.push_back(std::move(n));
    post_async();
    return;
  }
  // Synchronous delivery counts as depth, so controls a handler releases are kept until later.
  DepthGuard guard(*this);
  deliver(n);
  // Outside a message (code raised it), removed controls wait for a later
  // loop turn: the caller may still be running inside one of them.
  if (depth_ == 1 && !released_.empty() && hwnd_ != 0 && !cleanup_posted_) {
    cleanup_posted_ = dk::post(hwnd_, kKitCleanupMessage);
  }
}

// Iterates over a copy so handlers may add or remove notifiers. Removed ones are skipped; added
// ones first hear the next notification.
void PaintManager::deliver(Notification& n) {
  std::vector<NotifyHandler*> targets = notifiers_;
  for (NotifyHandler* h : targets) {
    if (std::find(notifiers_.begin(), notifiers_.end(), h) == notifiers_.end()) continue;
    h->notify(n);
  }
}

// At most one async message is outstanding. If the post fails, async_posted_ stays false and a
// later send tries again.
void PaintManager::post_async() {
  if (!async_posted_ && hwnd_ != 0) async_posted_ = dk::post(hwnd_, kKitAsyncMessage);
}

// The flag is cleared and the queue swapped out first. Notifications sent by handlers then post a
// new message and go to a later turn, not this loop.
void PaintManager::deliver_queued() {
  DepthGuard guard(*this);
  async_posted_ = false;
  destroyed_while_delivering_.clear();
  std::deque<Notification> batch;
  batch.swap(queue_);
  while (!batch.empty()) {
    Notification n = std::move(batch.front());
    batch.pop_front();
    // A sender taken out of the tree meanwhile is not reported.
    if (n.sender != nullptr && (!root_ || n.sender->root() != root_.get())) continue;
    deliver(n);
    // Controls destroyed by the handler are gone from `queue_` but may still be
    // in `batch`: drop those entries too.
    if (!destroyed_while_delivering_.empty()) {
      for (Control* dead : destroyed_while_delivering_) {
        batch.erase(std::remove_if(batch.begin(), batch.end(),
                                   [dead](const Notification& q) { return q.sender == dead; }),
                    batch.end());
      }
      destroyed_while_delivering_.clear();
    }
  }
  // Only the outermost call frees released controls.
  if (depth_ == 1) collect_released();
}

// The guard ends before the depth check, so only the outermost message sees depth 0 and frees
// released controls.
bool PaintManager::message_handler(const dk::Message& msg, dk::LResult& result) {
  bool handled;
  {
    DepthGuard guard(*this);
    handled = handle(msg, result);
  }
  if (depth_ == 0) {
    collect_released();
    // What moves a caret is input, a focus change or a new layout; the blink
    // and a bare pointer move do not.
    if (msg.id != dk::WM_TIMER && (msg.id != dk::WM_MOUSEMOVE || capture_ != nullptr)) tell_text_caret();
  }
  return handled;
}

bool PaintManager::handle(const dk::Message& msg, dk::LResult& result) {
  std::vector<MessageFilter*> filters = filters_;
  for (MessageFilter* f : filters) {
    if (std::find(filters_.begin(), filters_.end(), f) == filters_.end()) continue;
    bool swallowed = false;
    dk::LResult r = f->message_filter(msg, swallowed);
    if (swallowed) {
      result = r;
      return true;
    }
  }
  // Decoded for every message, but only the mouse cases use it.
  Point pt{dk::point_x(msg.lparam), dk::point_y(msg.lparam)};
  switch (msg.id) {
    case kKitAsyncMessage:
      deliver_queued();
      result = 0;
      return true;
    case kKitCleanupMessage:
      cleanup_posted_ = false;
      result = 0;
      return true;
    case dk::WM_TIMER: {
      if (msg.wparam == kKitTooltipTimer) {
        show_tooltip();
        result = 0;
        return true;
      }
      // Ids below kKitTimerBase belong to the window and are passed on. Kit ids map to a control
      // and its own id, and an unknown kit id is still taken.
      if (msg.wparam < kKitTimerBase) return false;
      auto it = timers_.find(static_cast<std::uint32_t>(msg.wparam));
      if (it != timers_.end()) it->second.control->on_timer(it->second.id);
      result = 0;
      return true;
    }
    // Returns false so the window's own size handling also runs.
    case dk::WM_SIZE:
      layout_dirty_ = true;
      invalidate_all();
      return false;
    case dk::WM_GETMINMAXINFO:
      if (auto* info = msg.payload.get<dk::MinMaxInfo>()) {
        // Zero on both axes means no limit. If either axis is set, the whole size is applied,
        // including a zero on the other.
        if (skin_.min_size.cx > 0 || skin_.min_size.cy > 0) info->min_track = skin_.min_size;
        if (skin_.max_size.cx > 0 || skin_.max_size.cy > 0) info->max_track = skin_.max_size;
      }
      return false;
    case dk::WM_MOUSEMOVE:
      last_mouse_ = pt;
      // hot_ is updated before track_tooltip, which compares it with the tooltip's control.
      set_state_control(hot_, find_control(pt));
      track_tooltip();
      if (capture_ != nullptr && capture_->enabled()) capture_->on_mouse_move(pt);
      return false;
    case dk::WM_SHOWWINDOW:
      if (msg.wparam == 0) hide_tooltip();
      // A window shown with nothing focused has its first tab stop focused,
      // as a dialog does.
      if (msg.wparam != 0 && focus_ == nullptr) focus_next();
      // The window counts as having the keyboard only when shown and holding the platform focus.
      window_has_keyboard_ = msg.wparam != 0 && dk::focus_window() == hwnd_;
      update_focus_activity();
      return false;
    case dk::WM_SETFOCUS:
      window_has_keyboard_ = true;
      if (focus_ == nullptr) focus_next();  // as when it is shown
      update_focus_activity();
      return false;
    case dk::WM_KILLFOCUS:
      window_has_keyboard_ = false;
      update_focus_activity();
      return false;
    case dk::WM_DESTROY:
      hide_tooltip();
      window_has_keyboard_ = false;
      update_focus_activity();
      return false;
    case dk::WM_MOUSEWHEEL: {
      // The wheel carries a screen point; windowless managers take it as a
      // client point.
      Point at = hwnd_ != 0 ? dk::screen_to_client(hwnd_, pt) : pt;
      // The high word of wparam is a signed delta; 0xFF88 is -120. The control under the pointer
      // is asked first, then each ancestor until one takes it.
      const int delta = static_cast<std::int16_t>(static_cast<std::uint16_t>(msg.wparam >> 16));
      for (Control* c = find_control(at); c != nullptr; c = c->parent()) {
        if (c->enabled() && c->on_mouse_wheel(at, delta)) {
          result = 0;
          return true;
        }
      }
      return false;
    }
    case dk::WM_LBUTTONDOWN:
    case dk::WM_LBUTTONDBLCLK: {
      last_mouse_ = pt;
      hide_tooltip();
      // Capture is set before focus, and on_mouse_down is skipped if capture changed in between,
      // for instance because focus handling removed the control.
      if (hwnd_ != 0 && dk::focus_window() != hwnd_) dk::set_focus(hwnd_);
      Control* c = find_control(pt);
      if (c == nullptr || !c->enabled()) return false;
      set_state_control(capture_, c);
      if (c->focusable()) set_focus(c);
      if (capture_ == c) c->on_mouse_down(pt);
      return false;
    }
    case dk::WM_LBUTTONUP: {
      last_mouse_ = pt;
      // Capture is dropped before the call. inside is false when the control is hidden or the
      // pointer left its rect.
      Control* c = capture_;
      set_state_control(capture_, nullptr);
      if (c == nullptr || !c->enabled()) return false;
      if (layout_dirty_) update_layout();
      bool inside = c->visible_in_tree() && c->rect().contains(pt);
      c->on_mouse_up(pt, inside);
      return false;
    }
    case dk::WM_RBUTTONDOWN:
      last_mouse_ = pt;
      hide_tooltip();
      return false;
    case dk::WM_RBUTTONUP: {
      last_mouse_ = pt;
      Control* c = find_control(pt);
      if (c != nullptr && c->enabled()) c->on_right_click(pt);
      return false;
    }
    case dk::WM_KEYDOWN:
    case dk::WM_SYSKEYDOWN: {
      // key_flags_ holds the message's flags only while the key is handled, and is zero otherwise.
      key_flags_ = msg.lparam;
      const auto key = static_cast<std::uint32_t>(msg.wparam);
      bool taken = focus_ != nullptr && focus_->enabled() && focus_->on_key_down(key);
      // Keys the focused control does not take fall to the window keys (Tab, Enter, Escape), but
      // system keys do not.
      if (!taken && msg.id == dk::WM_KEYDOWN) taken = key_left_to_window(key);
      key_flags_ = 0;
      if (taken) result = 0;
      return taken;
    }
    case dk::WM_IME_COMPOSITION:
      // Only committed IME result text goes to the focused control.
      if ((msg.lparam & dk::GCS_RESULTSTR) != 0 && msg.payload.text() != nullptr && focus_ != nullptr &&
          focus_->enabled()) {
        focus_->on_text_input(*msg.payload.text());
        result = 0;
        return true;
      }
      return false;
    case dk::WM_CHAR:
      if (focus_ != nullptr && focus_->on_char(static_cast<std::uint32_t>(msg.wparam))) {
        result = 0;
        return true;
      }
      return false;
    case dk::WM_COPY:
    case dk::WM_PASTE:
    case dk::WM_CUT:
      if (focus_ != nullptr && focus_->on_clipboard(msg.id)) {
        result = 0;
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Refuses controls of another manager and hidden controls. Kill-focus goes to the old control
// before set-focus to the new one. Set-focus is skipped if handling moved focus elsewhere in
// between.
void PaintManager::set_focus(Control* control) {
  if (control == focus_) return;
  if (control != nullptr && (control->manager() != this || !control->visible_in_tree())) return;
  Control* old = focus_;
  set_state_control(focus_, control);
  if (hwnd_ != 0 && dk::focus_window() == hwnd_) window_has_keyboard_ = true;
  update_focus_activity();
  if (old != nullptr) send_notify(old, kNotifyKillFocus);
  if (control != nullptr && focus_ == control) send_notify(control, kNotifySetFocus);
}

// The active control is the focused one while the window is visible and has the keyboard, and
// always when there is no window. The old control gets on_focus_changed(false) before the new one
// gets (true), and (true) is skipped if that first call changed active_focus_.
void PaintManager::update_focus_activity() {
  const bool keyboard = hwnd_ == 0 || (window_has_keyboard_ && dk::is_visible(hwnd_));
  Control* active = keyboard ? focus_ : nullptr;
  if (active == active_focus_) return;
  Control* old = active_focus_;
  active_focus_ = active;
  if (old != nullptr) old->on_focus_changed(false);
  if (active != nullptr && active_focus_ == active) active->on_focus_changed(true);
}

// Tells the platform only when the caret rect changes. The caret is cleared when there is no
// active enabled control or the control reports none.
void PaintManager::tell_text_caret() {
  if (hwnd_ == 0) return;
  std::optional<Rect> caret;
  if (active_focus_ != nullptr && active_focus_->enabled()) {
    if (layout_dirty_) update_layout();
    caret = active_focus_->text_caret();
  }
  if (caret == told_caret_) return;
  told_caret_ = caret;
  if (caret)
    dk::set_text_caret(hwnd_, *caret);
  else
    dk::clear_text_caret(hwnd_);
}

namespace {

// A control Tab stops at: one that takes typing or a choice.
bool tab_stop(Control& c) {
  // Only edits, combos and writable rich edits are Tab stops. Other focusable controls take focus
  // only by click.
  if (!c.focusable() || !c.enabled() || !c.visible_in_tree() || c.rect().empty()) return false;
  const std::string_view kind = c.class_name();
  if (kind == "EditUI" || kind == "ComboUI") return true;
  if (kind == "RichEditUI") return !static_cast<const RichEdit&>(c).read_only();
  return false;
}

// The enabled, shown button of the window marked as its default (or cancel) button.
Button* marked_button(Control* root, bool cancel) {
  // Returns the first match in tree order, or null.
  Button* found = nullptr;
  if (root == nullptr) return nullptr;
  root->for_each([&](Control& c) {
    auto* b = dynamic_cast<Button*>(&c);
    if (found == nullptr && b != nullptr && (cancel ? b->is_cancel() : b->is_default()) && b->enabled() &&
        b->visible_in_tree())
      found = b;
  });
  return found;
}

}  // namespace

// Walks the whole tree and notes the focused control's position even if it is not a stop. With
// stops at 2, 5 and 9 and focus at 5, forward goes to 9 and backward to 2. With focus at 9,
// forward wraps to 2.
bool PaintManager::focus_next(bool backwards) {
  if (!root_) return false;
  if (layout_dirty_) update_layout();
  // Every control in tree order, and which of them are tab stops.
  std::vector<Control*> order;
  std::vector<std::size_t> stops;
  std::size_t at = std::string::npos;
  root_->for_each([&](Control& c) {
    if (&c == focus_) at = order.size();
    if (tab_stop(c)) stops.push_back(order.size());
    order.push_back(&c);
  });
  if (stops.empty()) return false;
  std::size_t next = backwards ? stops.back() : stops.front();  // none focused, or past the end: wrap
  if (at != std::string::npos) {
    if (backwards) {
      for (auto it = stops.rbegin(); it != stops.rend(); ++it)
        if (*it < at) {
          next = *it;
          break;
        }
    } else {
      for (std::size_t s : stops)
        if (s > at) {
          next = s;
          break;
        }
    }
  }
  Control* target = order[next];
  set_focus(target);
  // Edits reached by Tab have all their text selected.
  if (auto* edit = dynamic_cast<Edit*>(target); edit != nullptr && focus_ == target) edit->select_all();
  return focus_ == target;
}

// Ctrl+Tab is not taken. Enter presses the focused button unless it is an Option, otherwise the
// default button; Escape presses the cancel button. false lets the message go on.
bool PaintManager::key_left_to_window(std::uint32_t key) {
  if (key == dk::VK_TAB) {
    if (ctrl_held()) return false;
    return focus_next(shift_held());
  }
  if (key == dk::VK_RETURN || key == dk::VK_ESCAPE) {
    Button* b = nullptr;
    auto* focused = dynamic_cast<Button*>(focus_);
    if (key == dk::VK_RETURN && focused != nullptr && dynamic_cast<Option*>(focus_) == nullptr &&
        focused->enabled() && focused->visible_in_tree())
      b = focused;
    if (b == nullptr) b = marked_button(root_.get(), key == dk::VK_ESCAPE);
    if (b == nullptr) return false;
    b->press();
    return true;
  }
  return false;
}

const FontSpec* PaintManager::font(int index) const {
  auto it = skin_.fonts.find(index);
  return it == skin_.fonts.end() ? nullptr : &it->second;
}

void PaintManager::set_skin_file(std::string_view file) {
  skin_file_ = std::string(file);
  if (hwnd_ != 0) dk::set_window_skin(hwnd_, skin_file_);
}

void PaintManager::set_client_size(Size s) {
  client_size_ = s;
  layout_dirty_ = true;
}

// Uses the live client rect when the window exists. Otherwise it uses the size from
// set_client_size, or the skin's size if none was set.
Size PaintManager::client_size() const {
  if (hwnd_ != 0 && dk::is_window(hwnd_)) {
    Rect r = dk::client_rect(hwnd_);
    return Size{r.width(), r.height()};
  }
  if (client_size_.cx > 0 || client_size_.cy > 0) return client_size_;
  return skin_.size;
}

void PaintManager::invalidate(const Rect& client) {
  // Managers without a window and empty rects invalidate nothing.
  if (hwnd_ != 0 && !client.empty()) dk::invalidate_window(hwnd_, client);
}

void PaintManager::invalidate_all() {
  Size s = client_size();
  invalidate(Rect{0, 0, s.cx, s.cy});
}

// Invalidates both the old and the new control's rect, so each repaints in its new state.
void PaintManager::set_state_control(Control*& slot, Control* control) {
  if (slot == control) return;
  if (slot != nullptr) invalidate(slot->rect());
  slot = control;
  if (control != nullptr) invalidate(control->rect());
}

void PaintManager::track_tooltip() {
  if (hot_ != tip_for_) hide_tooltip();
  if (hot_ == nullptr || hot_->tooltip().empty() || capture_ != nullptr || hwnd_ == 0 || tip_shown_) return;
  tip_for_ = hot_;
  dk::set_timer(hwnd_, kKitTooltipTimer, kTooltipDelayMs);  // restarts while the pointer moves
}

void PaintManager::show_tooltip() {
  if (hwnd_ != 0) dk::kill_timer(hwnd_, kKitTooltipTimer);
  // The timer is killed first, so it fires once. The tip shows only if the pointer still rests on
  // the same control and both window and control are visible.
  if (tip_for_ == nullptr || tip_for_ != hot_ || tip_shown_) return;
  if (!dk::is_visible(hwnd_) || !tip_for_->visible_in_tree()) return;
  tip_shown_ = TooltipWindow::show(tip_for_->tooltip(), dk::client_to_screen(hwnd_, last_mouse_)) != 0;
}

void PaintManager::hide_tooltip() {
  if (tip_for_ == nullptr) return;
  if (hwnd_ != 0) dk::kill_timer(hwnd_, kKitTooltipTimer);
  if (tip_shown_) TooltipWindow::hide();
  tip_for_ = nullptr;
  tip_shown_ = false;
}

void PaintManager::update_layout() {
  layout_dirty_ = false;
  if (!root_) return;
  Size s = client_size();
  // The root always spans the full client area from the origin.
  root_->set_rect(Rect{0, 0, s.cx, s.cy});
  layout_dirty_ = false;
}

// Each control and id pair gets one kit id, counting up from kKitTimerBase. Setting an existing
// pair again restarts it under the same kit id with the new period.
bool PaintManager::set_timer(Control* control, std::uint32_t id, std::uint32_t period_ms) {
  if (hwnd_ == 0 || control == nullptr) return false;
  for (const auto& [kid, t] : timers_) {
    if (t.control == control && t.id == id) return dk::set_timer(hwnd_, kid, period_ms);
  }
  if (next_timer_ < kKitTimerBase) next_timer_ = kKitTimerBase;
  std::uint32_t kid = next_timer_++;
  timers_[kid] = KitTimer{control, id};
  return dk::set_timer(hwnd_, kid, period_ms);
}

bool PaintManager::kill_timer(Control* control, std::uint32_t id) {
  for (auto it = timers_.begin(); it != timers_.end(); ++it) {
    if (it->second.control == control && it->second.id == id) {
      if (hwnd_ != 0) dk::kill_timer(hwnd_, it->first);
      timers_.erase(it);
      return true;
    }
  }
  return false;
}

// Clears every pointer and queued notification into the subtree at once. With no message running,
// the controls die now. Otherwise they wait in released_, and a cleanup message makes sure
// message_handler runs again at depth 0 to free them.
void PaintManager::release(std::unique_ptr<Control> control) {
  if (!control) return;
  forget_subtree(control.get());
  if (depth_ > 0) {
    released_.push_back(std::move(control));
    if (hwnd_ != 0 && !cleanup_posted_) cleanup_posted_ = dk::post(hwnd_, kKitCleanupMessage);
  } else {
    control.reset();
  }
}

// The active control is told it lost focus before it is dropped. focus_ is cleared without a
// kill-focus notification.
void PaintManager::forget_subtree(Control* control) {
  if (in_subtree(tip_for_, control)) hide_tooltip();
  if (in_subtree(active_focus_, control)) {
    Control* c = active_focus_;
    active_focus_ = nullptr;
    c->on_focus_changed(false);
  }
  if (in_subtree(focus_, control)) focus_ = nullptr;
  if (in_subtree(capture_, control)) capture_ = nullptr;
  if (in_subtree(hot_, control)) hot_ = nullptr;
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                              [control](const Notification& n) { return in_subtree(n.sender, control); }),
               queue_.end());
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (in_subtree(it->second.control, control)) {
      if (hwnd_ != 0) dk::kill_timer(hwnd_, it->first);
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

// Unhooks the subtree from this manager without destroying it; the caller keeps ownership.
void PaintManager::detach(Control* control) {
  if (control == nullptr) return;
  forget_subtree(control);
  control->set_manager(nullptr, nullptr);
}

// Loops because destroying controls can release further controls into released_. The destroyed
// list is cleared because its pointers no longer match anything.
void PaintManager::collect_released() {
  destroyed_while_delivering_.clear();
  while (!released_.empty()) {
    std::vector<std::unique_ptr<Control>> dead;
    dead.swap(released_);
    dead.clear();
  }
}

// Called for each control as it dies, and looks only at that control, not its subtree. While
// depth_ is above zero, the control is recorded so deliver_queued drops its notifications from the
// batch it is delivering.
void PaintManager::control_destroyed(Control* control) {
  if (destroying_) return;
  if (tip_for_ == control) hide_tooltip();
  if (active_focus_ == control) active_focus_ = nullptr;
  if (focus_ == control) focus_ = nullptr;
  if (capture_ == control) capture_ = nullptr;
  if (hot_ == control) hot_ = nullptr;
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                              [control](const Notification& n) { return n.sender == control; }),
               queue_.end());
  if (depth_ > 0) destroyed_while_delivering_.push_back(control);
  for (auto it = timers_.begin(); it != timers_.end();) {
    if (it->second.control == control) {
      if (hwnd_ != 0) dk::kill_timer(hwnd_, it->first);
      it = timers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::kit
