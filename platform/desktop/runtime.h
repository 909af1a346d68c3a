// Internal state of the desktop runtime shared by its source files (not a
// public header: other layers use the headers named in desktop.h).
//
// One process-wide mutex guards windows, queues and timers; handlers are
// always called with it released. The state object is created on first use
// and never destroyed, so detached workers may use the runtime until the
// process ends.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/desktop/geometry.h"
#include "platform/desktop/message.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/timer.h"
#include "platform/desktop/window.h"
#include "platform/os/unique_fd.h"

namespace platform::desktop::detail {

struct ThreadQueue;

// A cross-thread send (a message, or a closure run on the owner's thread).
struct SendRequest {
  enum class State { queued, running, done, gone, withdrawn };
  Message msg;
  std::function<void()> closure;
  State state = State::queued;
  LResult result = 0;
  std::shared_ptr<ThreadQueue> sender;
};

struct PostedItem {
  Message msg;
  std::function<void()> closure;  // run-on-UI closure when set
  Hwnd closure_window = 0;        // closure dropped when this window is gone
};

struct Timer {
  Hwnd hwnd = 0;
  std::uint32_t id = 0;
  std::int64_t period = 0;
  std::int64_t due = 0;
  std::function<void()> fn;  // internal thread timers (hwnd 0)
  bool one_shot = false;
};

struct ThreadQueue {
  ThreadQueue();
  // Wakes the thread's loop (an eventfd the loop polls); caller holds rt().mu
  // after changing what the loop waits for.
  void wake();
  // Clears the wake-ups so far (the loop, before it looks again).
  void drain();

  ThreadId id = 0;
  bool alive = true;
  os::UniqueFd wake_fd;
  std::deque<std::shared_ptr<SendRequest>> sent;
  std::deque<PostedItem> posted;
  std::deque<PostedItem> idle;  // run_when_idle closures
  std::map<std::pair<Hwnd, std::uint32_t>, Timer> timers;
  bool quit_pending = false;
  int quit_code = 0;
  bool woken = false;
  LoopStats stats;
  std::function<bool(const Message&)> filter;
  Hwnd active = 0;
  Hwnd focus = 0;
};

struct Window {
  Hwnd hwnd = 0;
  ThreadId thread = 0;
  std::string class_name;
  std::string title;
  std::string skin;
  PopupKind popup = PopupKind::none;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  Hwnd parent = 0;
  Hwnd owner = 0;
  int control_id = 0;
  Rect rect;    // screen (top-level) or parent-client (child)
  Rect client;  // client area in window coordinates
  Rect restore_rect;
  bool minimized = false;
  bool maximized = false;
  bool alive = true;
  bool destroying = false;
  std::vector<Hwnd> children;
  std::optional<WindowRegion> region;
  std::string icon_small, icon_big;
  WindowHandler* handler = nullptr;
};

struct Runtime {
  std::mutex mu;
  std::unordered_map<ThreadId, std::shared_ptr<ThreadQueue>> queues;
  std::unordered_map<Hwnd, std::shared_ptr<Window>> windows;
  std::vector<Hwnd> zorder;  // top-level windows, front first
  std::map<std::string, WindowClass, std::less<>> classes;
  ThreadId next_thread = 1;
  std::uint32_t next_serial = 1;
  std::uint32_t next_internal_timer = 1;
  ThreadId main_thread = 0;
  Hwnd foreground = 0;
  std::uint32_t pid = 0;
};

Runtime& rt();
std::shared_ptr<ThreadQueue> current_queue();
ThreadQueue* queue_locked(ThreadId id);  // caller holds rt().mu
std::shared_ptr<ThreadQueue> queue_shared_locked(ThreadId id);
Window* window_locked(Hwnd hwnd);               // alive local window or nullptr; caller holds rt().mu
std::shared_ptr<Window> window_ref(Hwnd hwnd);  // takes the lock
bool is_foreign(Hwnd hwnd);

// Reads from a local window under the lock: fn(window), or the fallback when
// the window is gone.
template <class T, class Fn, class R = std::decay_t<std::invoke_result_t<Fn, const Window&>>>
R read_window(Hwnd hwnd, T&& fallback, Fn&& fn) {
  std::lock_guard lk(rt().mu);
  Window* w = window_locked(hwnd);
  return w == nullptr ? R(std::forward<T>(fallback)) : R(fn(*w));
}
// Changes a local window under the lock; false when it is gone.
template <class Fn>
bool change_window(Hwnd hwnd, Fn&& fn) {
  std::lock_guard lk(rt().mu);
  Window* w = window_locked(hwnd);
  if (w == nullptr) return false;
  fn(*w);
  return true;
}
std::int64_t clock_now();
bool clock_manual();
// The next due time of a timer that ticked: on the system clock, a period
// of whole seconds falls due on the nearest whole second of the clock (never
// now or before), so such timers tick together; else `due` itself.
std::int64_t aligned_due(std::int64_t due, std::int64_t period);
// Real time until the clock reads `due` (0 when it has).
std::chrono::milliseconds real_time_until(std::int64_t due);
void wake_all_locked();

// Calls the handler of a local window on the calling thread (which must own
// it); 0 when gone. `even_dead` delivers to a window being torn down.
LResult call_handler(Hwnd hwnd, const Message& msg, bool even_dead = false);
// Delivers a message to a local window: direct on its thread, else a send.
LResult deliver(Hwnd hwnd, std::uint32_t id, WParam w = 0, LParam l = 0, Payload payload = {});
// Runs fn on the thread that owns hwnd, blocking until done. False when gone.
bool on_owner_thread(Hwnd hwnd, const std::function<void()>& fn);
// Runs fn on the given thread, blocking until done; false when that thread
// has no queue (fn not run).
bool on_thread_blocking(ThreadId thread, const std::function<void()>& fn);

// Internal one-shot timer on the calling thread's queue, run as a closure in
// the timer phase. Answers its id.
std::uint32_t add_thread_timer(std::int64_t delay_ms, std::function<void()> fn);
void cancel_thread_timer(std::uint32_t id);

// Removes every trace of a window (timers, tray icons, hot keys) kept by the
// other parts; called during destroy with the lock released.
void forget_window_tray(Hwnd hwnd);
void forget_window_hotkeys(Hwnd hwnd);

std::string window_label_locked(const Window& w);
void journal_visibility(const std::string& label, bool shown);

}  // namespace platform::desktop::detail
