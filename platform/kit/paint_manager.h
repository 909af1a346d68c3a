// The paint manager of one window: it owns the control tree, finds controls
// by name and by point, lays the tree out, keeps the kit focus, routes mouse,
// keys and characters to the controls, and dispatches notifications to the
// window's notifiers.
//
// Rules a caller must know:
// - One manager per window, used on the window's thread only.
// - message_handler() is the kit's fallback for a window's message handler:
//   pre-message filters see the message first and may swallow it; then the
//   kit handles mouse, keys, characters, clipboard messages, its queued
//   notifications and its own timers. It answers whether it took the message.
// - Notifications go to the notifiers in registration order, synchronously.
//   Queued ones (async) are delivered from the window's message queue after
//   the current handler returns, in the order they were queued; a queued
//   notification whose sender was removed or destroyed meanwhile is dropped.
// - A control removed while a message or notification is being handled is
//   destroyed only when that handling is over.
// - The kit's own timers use ids from kKitTimerBase up, and the kit's private
//   messages (kKitAsyncMessage, kKitCleanupMessage) lie outside the range a
//   window's own messages use (WM_USER + 0 .. WM_USER + 0x3FFF): the window's
//   timer ids and messages never collide with them.
// - Without a window (init not called) the manager still works for tests of
//   the model: queued notifications wait for deliver_queued().
// - Tooltips: a control with a tooltip text shows it in the tooltip pop-up
//   once the pointer has rested on it for kTooltipDelayMs (a kit timer); it
//   goes when the pointer leaves the control, on a press, and when the
//   window hides or goes.
// - Keyboard: keys go to the focused control first. What it leaves: Tab and
//   Shift+Tab move the focus to the next / previous tab stop (edits, rich
//   edits that take typing, combos) in tree order, selecting an edit's text
//   (a window shown or given the keyboard with nothing focused focuses its
//   first);
//   Enter presses the focused button, else the window's default button
//   (default="true"); Escape presses its cancel button (cancel="true").
//   While a key message is handled, shift_held() and ctrl_held() say which
//   modifiers it came with.
// - The focused control hears on_focus_changed(true) while the window has the
//   keyboard and is shown, and (false) when it loses either or the focus
//   moves on.
// - Input method: while that control takes typing, the desktop knows where
//   its caret is (text_input.h; told after each message that may move it),
//   and the text the input method commits (WM_IME_COMPOSITION) goes to the
//   focused control's on_text_input.
// - Painting: what changes invalidates its rectangle (controls do it in their
//   setters, the manager for the hot, pushed and focused control and for a
//   new tree or size); a display paints only the invalidated parts.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/message.h"
#include "platform/kit/control.h"
#include "platform/kit/notification.h"
#include "platform/kit/window_skin.h"

namespace platform::kit {

inline constexpr std::uint32_t kKitAsyncMessage = 0xBF01;
inline constexpr std::uint32_t kKitCleanupMessage = 0xBF02;
inline constexpr std::uint32_t kKitTimerBase = 0xF0000000u;
inline constexpr std::uint32_t kKitTooltipTimer = kKitTimerBase - 1;
inline constexpr std::uint32_t kTooltipDelayMs = 500;

class PaintManager {
 public:
  PaintManager();
  ~PaintManager();
  PaintManager(const PaintManager&) = delete;
  PaintManager& operator=(const PaintManager&) = delete;

  // Binds the manager to its window (registers it for the scripted run).
  void init(platform::desktop::Hwnd hwnd);
  platform::desktop::Hwnd hwnd() const { return hwnd_; }

  // Takes the tree; the previous one is destroyed (deferred while handling).
  // The first tree attached queues "windowinit". When the skin gave a window
  // size, the window is resized to it. Answers the root.
  Control* attach(std::unique_ptr<Control> root);
  Control* root() const { return root_.get(); }

  Control* find_control(std::string_view name) const;
  Control* find_control(Point client);
  template <class T>
  T* find(std::string_view name) const {
    return dynamic_cast<T*>(find_control(name));
  }

  void add_notifier(NotifyHandler* handler);
  void add_pre_message_filter(MessageFilter* filter);
  void remove_pre_message_filter(MessageFilter* filter);

  void send_notify(Notification notification, bool async = false);
  void send_notify(Control* sender, std::string_view type, platform::desktop::WParam w = 0,
                   platform::desktop::LParam l = 0, bool async = false);
  // Delivers the queued notifications now (windowless managers, tests).
  void deliver_queued();

  bool message_handler(const platform::desktop::Message& msg, platform::desktop::LResult& result);

  // Kit focus (one control of the window). Raises "killfocus" / "setfocus"
  // when it changes.
  void set_focus(Control* control);
  Control* focus() const { return focus_; }
  // Moves the focus to the next (or previous) tab stop; false when none.
  bool focus_next(bool backwards = false);
  bool shift_held() const { return (key_flags_ & platform::desktop::kKeyShiftHeld) != 0; }
  bool ctrl_held() const { return (key_flags_ & platform::desktop::kKeyControlHeld) != 0; }
  bool alt_held() const { return (key_flags_ & platform::desktop::kKeyAltHeld) != 0; }

  // Window-level skin values.
  const WindowSkin& window_skin() const { return skin_; }
  void set_window_skin(const WindowSkin& skin) { skin_ = skin; }
  Rect caption_rect() const { return skin_.caption; }
  Size round_corner() const { return skin_.round_corner; }
  void set_round_corner(Size s) { skin_.round_corner = s; }
  Size init_size() const { return skin_.size; }
  const FontSpec* font(int index) const;
  // The skin file the tree came from (also recorded on the window).
  void set_skin_file(std::string_view file);
  const std::string& skin_file() const { return skin_file_; }

  // Layout: the client area comes from the window (or set_client_size).
  void set_client_size(Size s);
  Size client_size() const;
  void need_layout() { layout_dirty_ = true; }
  void update_layout();
  // Part of the client area to paint again (the window's display paints it
  // before the window's thread next sleeps; nothing headless).
  void invalidate(const Rect& client);
  void invalidate_all();

  // Kit timers of a control (ids are the control's own; never the window's).
  bool set_timer(Control* control, std::uint32_t id, std::uint32_t period_ms);
  bool kill_timer(Control* control, std::uint32_t id);

  // A removed subtree; destroyed now or after the current handling.
  void release(std::unique_ptr<Control> control);
  bool handling() const { return depth_ > 0; }
  // Called by ~Control.
  void control_destroyed(Control* control);
  // A subtree taken out of the tree to be kept: it forgets this manager, its
  // queued notifications and its kit timers.
  void detach(Control* control);

  // The control under the pointer (hot) and the one pressed and held
  // (pushed), for painting their state images.
  Control* hot() const { return hot_; }
  Control* pushed() const { return capture_; }
  // Marks a control as the one under the pointer (menus move it with keys).
  void set_hot(Control* control) { set_state_control(hot_, control); }

 private:
  struct DepthGuard;
  bool handle(const platform::desktop::Message& msg, platform::desktop::LResult& result);
  void forget_subtree(Control* control);
  void collect_released();
  void deliver(Notification& n);
  void post_async();
  // Points the hot, pushed or focus slot at the control, painting both again.
  void set_state_control(Control*& slot, Control* control);
  // The pointer moved: (re)starts the tooltip's delay for the hot control.
  void track_tooltip();
  void show_tooltip();
  void hide_tooltip();
  // Tells the focused control whether it now has the keyboard.
  void update_focus_activity();
  // Tells the desktop where the caret of the focused control that takes
  // typing is (text_input.h), when that changed.
  void tell_text_caret();
  bool key_left_to_window(std::uint32_t key);

  platform::desktop::LParam key_flags_ = 0;
  Control* active_focus_ = nullptr;  // the focus control told it has the keyboard
  bool window_has_keyboard_ = false;
  std::optional<Rect> told_caret_;  // the text caret last told to the desktop

  platform::desktop::Hwnd hwnd_ = 0;
  std::unique_ptr<Control> root_;
  bool window_init_sent_ = false;
  std::vector<NotifyHandler*> notifiers_;
  std::vector<MessageFilter*> filters_;
  std::deque<Notification> queue_;
  bool async_posted_ = false;
  std::vector<std::unique_ptr<Control>> released_;
  bool cleanup_posted_ = false;
  int depth_ = 0;
  Control* focus_ = nullptr;
  Control* capture_ = nullptr;
  Control* hot_ = nullptr;
  Control* tip_for_ = nullptr;  // the control whose tooltip waits or shows
  bool tip_shown_ = false;
  Point last_mouse_{};
  WindowSkin skin_;
  std::string skin_file_;
  Size client_size_{};
  bool layout_dirty_ = true;
  struct KitTimer {
    Control* control;
    std::uint32_t id;
  };
  std::map<std::uint32_t, KitTimer> timers_;
  std::uint32_t next_timer_ = kKitTimerBase;
  bool destroying_ = false;
  std::vector<Control*> destroyed_while_delivering_;
};

// The manager bound to a window of this process (nullptr when none). Use the
// answer on the window's thread only.
PaintManager* find_paint_manager(platform::desktop::Hwnd hwnd);

// The control of that name and kind in a kit window of this process;
// nullptr when the window is 0, gone or not a kit window, or has no such
// control, or one of another kind. On the window's thread only.
template <class T = Control>
T* find(platform::desktop::Hwnd window, std::string_view name) {
  PaintManager* pm = window != 0 ? find_paint_manager(window) : nullptr;
  return pm != nullptr ? pm->find<T>(name) : nullptr;
}

// The names of `names` that the window lacks (all of them for a window
// without a skin), in the order given.
std::vector<std::string> missing_controls(platform::desktop::Hwnd window,
                                          const std::vector<std::string_view>& names);

}  // namespace platform::kit
