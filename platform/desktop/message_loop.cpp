// Queues and loops: post, send, thread messages, closures, quit, the loop core.
#include "platform/desktop/message_loop.h"

#include <poll.h>

#include <algorithm>
#include <chrono>

#include "platform/desktop/display_backend.h"
#include "platform/desktop/remote_router.h"
#include "platform/desktop/runtime.h"

namespace platform::desktop {
namespace detail {

namespace {

// Marks the thread's queue dead when the thread ends: sends waiting on it
// answer gone, its windows disappear without further messages.
struct QueueHolder {
  // Null until current_queue() creates this thread's queue on first use; the destructor does
  // nothing while it is null.
  std::shared_ptr<ThreadQueue> queue;
  // Runs at thread exit under the runtime mutex. Each waiting sender is woken after its request is
  // marked gone, so wait_request returns gone instead of sleeping forever. Clearing the other
  // lists destroys their closures and timers here.
  ~QueueHolder() {
    if (!queue) return;
    Runtime& r = rt();
    std::lock_guard lk(r.mu);
    queue->alive = false;
    for (auto& req : queue->sent) {
      req->state = SendRequest::State::gone;
      if (req->sender) req->sender->wake();
    }
    queue->sent.clear();
    queue->posted.clear();
    queue->idle.clear();
    queue->timers.clear();
    // Windows of this thread leave the map, the z-order and the foreground. The alive flag is
    // cleared for anyone still holding a reference.
    for (auto it = r.windows.begin(); it != r.windows.end();) {
      if (it->second->thread == queue->id) {
        it->second->alive = false;
        std::erase(r.zorder, it->first);
        if (r.foreground == it->first) r.foreground = 0;
        it = r.windows.erase(it);
      } else {
        ++it;
      }
    }
    // Once erased, queue_locked finds no queue, so post, post_thread and the closure calls answer
    // false for this thread.
    r.queues.erase(queue->id);
    if (r.main_thread == queue->id) r.main_thread = 0;
  }
};
// One holder per thread; its destructor is what retires the queue when the thread ends.
thread_local QueueHolder tl_holder;

}  // namespace

// Creates the queue lazily. Ids come from next_thread under the mutex, so each thread gets a
// distinct id.
std::shared_ptr<ThreadQueue> current_queue() {
  if (!tl_holder.queue) {
    Runtime& r = rt();
    auto q = std::make_shared<ThreadQueue>();
    std::lock_guard lk(r.mu);
    q->id = r.next_thread++;
    r.queues.emplace(q->id, q);
    tl_holder.queue = q;
  }
  return tl_holder.queue;
}

// Copies the handler pointer under the lock and calls it unlocked, so the handler may post or send
// (which take the mutex) without deadlocking. Answers 0 for an unknown window, a dead one (unless
// even_dead) or a missing handler.
LResult call_handler(Hwnd hwnd, const Message& msg, bool even_dead) {
  WindowHandler* handler = nullptr;
  {
    std::lock_guard lk(rt().mu);
    auto it = rt().windows.find(hwnd);
    if (it == rt().windows.end()) return 0;
    if (!it->second->alive && !even_dead) return 0;
    handler = it->second->handler;
  }
  if (handler == nullptr) return 0;
  return handler->handle_message(msg);
}

namespace {

// served: one item ran or was dropped; handed: a message was copied to the caller; quit: a quit is
// pending; nothing: nothing is ready.
enum class Step { served, handed, quit, nothing };

bool timer_ready_locked(ThreadQueue& q, std::int64_t now) {
  for (auto& [key, t] : q.timers)
    if (t.due <= now) return true;
  return false;
}

// Called with the mutex held. Setting woken makes the sender's ready() check pass, so its wait
// returns and it re-reads the state.
void complete_locked(SendRequest& req, SendRequest::State state, LResult result) {
  req.state = state;
  req.result = result;
  if (req.sender) {
    req.sender->woken = true;
    req.sender->wake();
  }
}

// Serves one item of the queue in the order sent, posted, quit, timers.
// With `only_sent`, serves sent items only (a thread blocked in send).
Step step(ThreadQueue& q, std::unique_lock<std::mutex>& lk, Message* hand_back, bool only_sent) {
  // The request is marked running before unlocking, so a sender that times out meanwhile no longer
  // removes it from the list.
  if (!q.sent.empty()) {
    auto req = q.sent.front();
    q.sent.pop_front();
    req->state = SendRequest::State::running;
    ++q.stats.served;
    lk.unlock();
    LResult result = 0;
    bool gone = false;
    if (req->closure) {
      req->closure();
    } else {
      // A window that is gone, or that now belongs to another thread, answers gone without calling
      // any handler.
      auto w = window_ref(req->msg.hwnd);
      if (!w || w->thread != q.id)
        gone = true;
      else
        result = call_handler(req->msg.hwnd, req->msg);
    }
    lk.lock();
    complete_locked(*req, gone ? SendRequest::State::gone : SendRequest::State::done, result);
    return Step::served;
  }
  // A thread blocked in a send serves only sent items, never its posted messages or timers.
  if (only_sent) return Step::nothing;
  if (!q.posted.empty()) {
    PostedItem item = std::move(q.posted.front());
    q.posted.pop_front();
    if (item.closure) {
      // A closure whose window has been destroyed is dropped. It is still reported as served,
      // though it is not counted in stats.
      if (item.closure_window != 0 && window_locked(item.closure_window) == nullptr) return Step::served;
      ++q.stats.served;
      lk.unlock();
      item.closure();
      lk.lock();
      return Step::served;
    }
    // A thread quit (hwnd 0, for example from post_thread) becomes quit_pending with wparam as the
    // code, and it is never handed back as a message.
    if (item.msg.hwnd == 0 && item.msg.id == WM_QUIT) {
      q.quit_pending = true;
      q.quit_code = static_cast<int>(item.msg.wparam);
      return Step::quit;
    }
    if (item.msg.hwnd != 0 && window_locked(item.msg.hwnd) == nullptr) return Step::served;  // dropped
    ++q.stats.served;
    // get_message and peek_message pass hand_back. The message then goes to the caller unfiltered
    // and undispatched.
    if (hand_back != nullptr) {
      *hand_back = std::move(item.msg);
      return Step::handed;
    }
    // The filter is copied under the lock, so a handler that replaces it does not change the one
    // being called.
    auto filter = q.filter;
    lk.unlock();
    if (!filter || !filter(item.msg)) dispatch(item.msg);
    lk.lock();
    return Step::served;
  }
  // Checked only after the posted list is empty, so every posted item is served before the quit is
  // reported. The flag stays set until a loop clears it, so nested loops all see it.
  if (q.quit_pending) return Step::quit;
  if (!q.timers.empty()) {
    std::int64_t now = clock_now();
    Timer* best = nullptr;
    // Serves only the earliest due timer per step; the others are taken by later steps.
    for (auto& [key, t] : q.timers)
      if (t.due <= now && (best == nullptr || t.due < best->due)) best = &t;
    if (best != nullptr) {
      ++q.stats.served;
      Hwnd hwnd = best->hwnd;
      std::uint32_t id = best->id;
      std::function<void()> fn;
      // The one-shot callback is moved out and its entry erased before running, so the callback
      // may arm a timer under the same key.
      if (best->one_shot) {
        fn = std::move(best->fn);
        q.timers.erase({hwnd, id});
      } else {
        // Coalesced: the next is one period after this tick; a tick taken at
        // most the slack late keeps its phase, so timers served together stay
        // together.
        const bool keeps_phase = now - best->due <= kTimerSlackMs && best->due + best->period > now;
        best->due = aligned_due((keeps_phase ? best->due : now) + best->period, best->period);
        // Copied, not moved, because the periodic timer stays armed.
        fn = best->fn;
      }
      if (fn) {
        lk.unlock();
        fn();
        lk.lock();
        return Step::served;
      }
      // A timer without a callback becomes WM_TIMER with its id in wparam, then is handed back or
      // dispatched like a posted message.
      Message m{hwnd, WM_TIMER, id, 0, {}};
      if (hand_back != nullptr) {
        *hand_back = std::move(m);
        return Step::handed;
      }
      auto filter = q.filter;
      lk.unlock();
      if (!filter || !filter(m)) dispatch(m);
      lk.lock();
      return Step::served;
    }
  }
  if (!q.idle.empty()) {
    // The display first: what changed is painted, and its input queued,
    // which is then served before the closure.
    DisplayBackend& display = display_backend();
    // Only the main thread, and only when the display has a valid fd, reads display events here;
    // other threads just flush.
    const bool display_thread = q.id == rt().main_thread && display.event_fd() >= 0;
    lk.unlock();
    display.flush();
    if (display_thread) {
      pollfd fd{display.event_fd(), POLLIN, 0};
      // A zero timeout makes this only a check for pending events, never a sleep.
      if (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0) display.dispatch_events();
    }
    lk.lock();
    // If the flush or the events queued sent or posted items, the idle closure waits and the
    // caller steps again. The emptiness check covers another step having taken the item while the
    // lock was released.
    if (!q.sent.empty() || !q.posted.empty() || q.idle.empty()) return Step::served;
    PostedItem item = std::move(q.idle.front());
    q.idle.pop_front();
    if (item.closure_window != 0 && window_locked(item.closure_window) == nullptr) return Step::served;
    ++q.stats.served;
    lk.unlock();
    item.closure();
    lk.lock();
    return Step::served;
  }
  return Step::nothing;
}

// The instant a loop sleeping for its timers wakes at: the first due time,
// or later by up to kTimerSlackMs when more timers fall due by then, so they
// are all served in one wake-up.
std::int64_t coalesced_due_locked(const ThreadQueue& q) {
  // INT64_MAX when there are no timers; wait calls this only with timers armed.
  std::int64_t first = INT64_MAX;
  for (auto& [key, t] : q.timers) first = std::min(first, t.due);
  std::int64_t wake = first;
  for (auto& [key, t] : q.timers)
    if (t.due > wake && t.due <= first + kTimerSlackMs) wake = t.due;
  return wake;
}

// Sleeps until something may be ready: a new item, a wake, or the next due
// timers (real clock only). `deadline` bounds the wait (real time). The sleep
// is a poll on the queue's eventfd and, on the display's thread, on the
// display connection, whose events are dispatched before looking again.
void wait(ThreadQueue& q, std::unique_lock<std::mutex>& lk, bool only_sent,
          std::optional<std::chrono::steady_clock::time_point> deadline) {
  auto ready = [&] {
    if (q.woken || !q.sent.empty()) return true;
    if (only_sent) return false;
    if (!q.posted.empty() || !q.idle.empty() || q.quit_pending) return true;
    return timer_ready_locked(q, clock_now());
  };
  DisplayBackend& display = display_backend();
  bool display_thread = q.id == rt().main_thread && display.event_fd() >= 0;
  for (;;) {
    if (ready()) break;
    std::optional<std::chrono::steady_clock::time_point> until = deadline;
    // With the manual clock, timers add no timeout, so the loop sleeps until a wake.
    if (!only_sent && !clock_manual() && !q.timers.empty()) {
      auto tp = std::chrono::steady_clock::now() + real_time_until(coalesced_due_locked(q));
      if (!until || tp < *until) until = tp;
    }
    int timeout = -1;
    if (until) {
      // Rounded up so the loop never wakes a fraction early. The clamp turns a passed instant into
      // 0 (return at once) and keeps the value within int; -1 means wait without limit.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now());
      timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1 << 30));
    }
    // Off the display thread the second slot is unused, because poll is told about one fd only.
    pollfd fds[2] = {{q.wake_fd.get(), POLLIN, 0}, {display_thread ? display.event_fd() : -1, POLLIN, 0}};
    lk.unlock();
    display.flush();
    int n = ::poll(fds, display_thread ? 2 : 1, timeout);
    if (n > 0 && (fds[1].revents & POLLIN) != 0) display.dispatch_events();
    lk.lock();
    // Empties the eventfd so the next poll blocks until a new wake.
    q.drain();
    ++q.stats.wakeups;
    // Leaves on timeout only once the deadline really passed. Timer expiry is picked up instead by
    // ready() on the next turn.
    if (n == 0 && until && std::chrono::steady_clock::now() >= *until) break;
  }
  // Consumes the wake, so one wake_thread releases one wait.
  q.woken = false;
}

// Blocks the calling thread until the request completes, serving messages
// sent to it meanwhile.
SendResult wait_request(const std::shared_ptr<SendRequest>& req, ThreadQueue& target,
                        std::optional<std::chrono::milliseconds> limit) {
  // The sender's own queue, served while blocked, is what lets two threads send to each other.
  auto me = req->sender;
  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (limit) deadline = std::chrono::steady_clock::now() + *limit;
  std::unique_lock lk(rt().mu);
  for (;;) {
    if (req->state == SendRequest::State::done) return {SendResult::Status::ok, req->result};
    if (req->state == SendRequest::State::gone) return {SendResult::Status::gone, 0};
    if (deadline && std::chrono::steady_clock::now() >= *deadline) {
      // A request still queued is removed. One already running finishes, but with sender cleared
      // its completion wakes nobody.
      if (req->state == SendRequest::State::queued) std::erase(target.sent, req);
      req->state = SendRequest::State::withdrawn;
      req->sender = nullptr;
      return {SendResult::Status::timed_out, 0};
    }
    // After serving one sent item, the state is checked again without sleeping.
    if (step(*me, lk, nullptr, true) == Step::served) continue;
    wait(*me, lk, true, deadline);
  }
}

}  // namespace

// On the target thread itself, fn runs directly. Otherwise the call blocks without a limit and
// answers false when the thread has no queue or ends before running fn.
bool on_thread_blocking(ThreadId thread, const std::function<void()>& fn) {
  auto me = current_queue();
  if (me->id == thread) {
    fn();
    return true;
  }
  auto req = std::make_shared<SendRequest>();
  req->closure = fn;
  req->sender = me;
  std::shared_ptr<ThreadQueue> target;
  {
    std::lock_guard lk(rt().mu);
    target = queue_shared_locked(thread);
    if (target == nullptr) return false;
    target->sent.push_back(req);
    target->wake();
  }
  return wait_request(req, *target, std::nullopt).ok();
}

// False when the window is unknown; the owner thread is read under the lock and then released
// before blocking.
bool on_owner_thread(Hwnd hwnd, const std::function<void()>& fn) {
  ThreadId owner = 0;
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(hwnd);
    if (w == nullptr) return false;
    owner = w->thread;
  }
  return on_thread_blocking(owner, fn);
}

// Only the value is kept; gone and timed-out sends give 0.
LResult deliver(Hwnd hwnd, std::uint32_t id, WParam w, LParam l, Payload payload) {
  return send(hwnd, id, w, l, std::move(payload)).value;
}

// Keys internal timers by hwnd 0, so they cannot collide with window timers. The wake lets a
// sleeping loop recompute its timeout.
std::uint32_t add_thread_timer(std::int64_t delay_ms, std::function<void()> fn) {
  auto q = current_queue();
  std::lock_guard lk(rt().mu);
  std::uint32_t id = rt().next_internal_timer++;
  Timer t;
  t.id = id;
  t.due = clock_now() + delay_ms;
  t.fn = std::move(fn);
  t.one_shot = true;
  q->timers[{0, id}] = std::move(t);
  q->wake();
  return id;
}

// Only timers on the calling thread's queue can be cancelled; an unknown id changes nothing.
void cancel_thread_timer(std::uint32_t id) {
  auto q = current_queue();
  std::lock_guard lk(rt().mu);
  q->timers.erase({0, id});
}

}  // namespace detail

using namespace detail;

ThreadId current_thread_id() { return current_queue()->id; }

ThreadId display_thread() {
  std::lock_guard lk(rt().mu);
  return rt().main_thread;
}

// hwnd 0 is refused here (thread messages use post_thread). Foreign handles go to the remote
// router, and the answer is false when there is none.
bool post(const Message& msg) {
  if (msg.hwnd == 0) return false;
  if (is_foreign(msg.hwnd)) {
    RemoteRouter* router = remote_router();
    return router != nullptr && router->post(msg);
  }
  std::lock_guard lk(rt().mu);
  Window* w = window_locked(msg.hwnd);
  if (w == nullptr) return false;
  ThreadQueue* q = queue_locked(w->thread);
  if (q == nullptr) return false;
  q->posted.push_back(PostedItem{msg, {}, 0});
  q->wake();
  return true;
}

bool post(Hwnd hwnd, std::uint32_t id, WParam w, LParam l, Payload payload) {
  return post(Message{hwnd, id, w, l, std::move(payload)});
}

// A default SendResult is status gone with value 0.
SendResult send(const Message& msg, std::optional<std::chrono::milliseconds> limit) {
  if (msg.hwnd == 0) return {};
  if (is_foreign(msg.hwnd)) {
    RemoteRouter* router = remote_router();
    if (router == nullptr) return {};
    return router->send(msg, limit);
  }
  auto me = current_queue();
  auto req = std::make_shared<SendRequest>();
  std::shared_ptr<ThreadQueue> target;
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(msg.hwnd);
    if (w == nullptr) return {};
    if (w->thread != me->id) {
      target = queue_shared_locked(w->thread);
      if (target == nullptr) return {};
      req->msg = msg;
      req->sender = me;
      target->sent.push_back(req);
      target->wake();
    }
  }
  // The same-thread call runs without the mutex held, and any limit is ignored.
  if (target == nullptr) return {SendResult::Status::ok, call_handler(msg.hwnd, msg)};
  return wait_request(req, *target, limit);
}

SendResult send(Hwnd hwnd, std::uint32_t id, WParam w, LParam l, Payload payload,
                std::optional<std::chrono::milliseconds> limit) {
  return send(Message{hwnd, id, w, l, std::move(payload)}, limit);
}

// A message with id WM_QUIT posted here is turned into a pending quit by step.
bool post_thread(ThreadId thread, std::uint32_t id, WParam w, LParam l, Payload payload) {
  std::lock_guard lk(rt().mu);
  ThreadQueue* q = queue_locked(thread);
  if (q == nullptr) return false;
  q->posted.push_back(PostedItem{Message{0, id, w, l, std::move(payload)}, {}, 0});
  q->wake();
  return true;
}

namespace {

// Queues a closure for the window's thread, with the posted messages or
// after everything else.
bool queue_window_closure(Hwnd hwnd, std::function<void()> fn, bool when_idle) {
  std::lock_guard lk(rt().mu);
  Window* w = window_locked(hwnd);
  if (w == nullptr) return false;
  ThreadQueue* q = queue_locked(w->thread);
  if (q == nullptr) return false;
  (when_idle ? q->idle : q->posted).push_back(PostedItem{{}, std::move(fn), hwnd});
  q->wake();
  return true;
}

}  // namespace

bool run_on_ui(Hwnd hwnd, std::function<void()> fn) {
  return queue_window_closure(hwnd, std::move(fn), false);
}

bool run_when_idle(Hwnd hwnd, std::function<void()> fn) {
  return queue_window_closure(hwnd, std::move(fn), true);
}

bool run_on_thread(ThreadId thread, std::function<void()> fn) {
  std::lock_guard lk(rt().mu);
  ThreadQueue* q = queue_locked(thread);
  if (q == nullptr) return false;
  // closure_window 0: a thread closure is never dropped for a missing window.
  q->posted.push_back(PostedItem{{}, std::move(fn), 0});
  q->wake();
  return true;
}

// Sets the flag directly; step reports it only once the posted list is empty.
void post_quit(int exit_code) {
  auto q = current_queue();
  std::lock_guard lk(rt().mu);
  q->quit_pending = true;
  q->quit_code = exit_code;
  q->wake();
}

namespace {

// Takes the next message of this thread's queue into out. With `block` it
// sleeps until one comes; without, it answers nothing_queued at once.
enum class Taken { message, quit, nothing_queued };
// Sent items, closures and timer callbacks run inside the step; only handed messages and quits
// return. A quit is cleared and rebuilt as WM_QUIT with the code in wparam.
Taken take_message(Message& out, bool block) {
  auto q = current_queue();
  std::unique_lock lk(rt().mu);
  for (;;) {
    Step s = step(*q, lk, &out, false);
    if (s == Step::handed) return Taken::message;
    if (s == Step::quit) {
      q->quit_pending = false;
      out = Message{0, WM_QUIT, static_cast<WParam>(q->quit_code), 0, {}};
      return Taken::quit;
    }
    if (s == Step::nothing) {
      if (!block) return Taken::nothing_queued;
      wait(*q, lk, false, std::nullopt);
    }
  }
}

}  // namespace

bool get_message(Message& out) { return take_message(out, true) == Taken::message; }

// True for a message and also for a quit.
bool peek_message(Message& out) { return take_message(out, false) != Taken::nothing_queued; }

// Dispatches only on the window's owning thread. Reading tl_holder directly means a thread without
// a queue gets 0 instead of a new queue.
LResult dispatch(const Message& msg) {
  if (msg.hwnd == 0) return 0;
  {
    std::lock_guard lk(rt().mu);
    Window* w = window_locked(msg.hwnd);
    if (w == nullptr) return 0;
    if (tl_holder.queue == nullptr || w->thread != tl_holder.queue->id) return 0;
  }
  return call_handler(msg.hwnd, msg);
}

// Clearing quit_pending consumes the quit, so an outer loop keeps running.
int run() {
  auto q = current_queue();
  std::unique_lock lk(rt().mu);
  for (;;) {
    Step s = step(*q, lk, nullptr, false);
    if (s == Step::quit) {
      q->quit_pending = false;
      return q->quit_code;
    }
    if (s == Step::nothing) wait(*q, lk, false, std::nullopt);
  }
}

// Stops at the first quit or empty step, leaving the quit pending. The count also includes items
// that were dropped.
int pump() {
  auto q = current_queue();
  std::unique_lock lk(rt().mu);
  int count = 0;
  for (;;) {
    Step s = step(*q, lk, nullptr, false);
    if (s != Step::served) return count;
    ++count;
  }
}

// done() is evaluated unlocked, so it may take other mutexes, as hold_open's predicate does.
// Returning on quit leaves the flag for the loop below.
bool run_until(const std::function<bool()>& done) {
  auto q = current_queue();
  std::unique_lock lk(rt().mu);
  for (;;) {
    lk.unlock();
    bool finished = done();
    lk.lock();
    if (finished) return true;
    Step s = step(*q, lk, nullptr, false);
    if (s == Step::quit) return false;
    if (s == Step::nothing) wait(*q, lk, false, std::nullopt);
  }
}

// woken makes wait() return even with an empty queue, so run_until evaluates done() again.
void wake_thread(ThreadId thread) {
  std::lock_guard lk(rt().mu);
  ThreadQueue* q = queue_locked(thread);
  if (q == nullptr) return;
  q->woken = true;
  q->wake();
}

void set_message_filter(std::function<bool(const Message&)> filter) {
  auto q = current_queue();
  std::lock_guard lk(rt().mu);
  q->filter = std::move(filter);
}

// An unknown thread gives all zeros; idle closures are not counted.
QueueDepth queue_depth(ThreadId thread) {
  std::lock_guard lk(rt().mu);
  ThreadQueue* q = queue_locked(thread);
  if (q == nullptr) return {};
  return {q->sent.size(), q->posted.size(), q->timers.size()};
}

LoopStats loop_stats() {
  auto q = current_queue();
  std::lock_guard lk(rt().mu);
  return q->stats;
}

}  // namespace platform::desktop
