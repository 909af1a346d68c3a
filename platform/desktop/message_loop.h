// Message queues and loops of the desktop runtime: post, send, thread
// messages, quit, run-on-UI closures and the loop verbs.
//
// Rules a caller must know:
// - Every thread that uses the runtime gets its own queue on first use. A
//   window's messages go to the queue of the thread that created it.
// - Order in which a queue is served: sent messages first, then posted
//   messages (window messages, thread messages, run-on-UI closures and injected
//   input, in posting order), then timer ticks, then idle closures (after the
//   display's paints and input). The same order holds in every
//   modal loop (message box, menu, a dialog's own loop), so a worker that sends
//   is never stuck behind a box.
// - post() returns at once; it answers false when the window (or thread) is
//   gone. Posted messages for a window destroyed before they are handled are
//   dropped.
// - send() on the window's own thread is a direct call of its handler. From
//   another thread it queues the message on the owner's thread and blocks
//   until the handler returned; while blocked, the sender still serves
//   messages sent *to* its own thread (so two threads sending to each other
//   don't deadlock). With a time limit it answers timed_out when the limit
//   passes first (a message not yet started is then withdrawn). A window that
//   is gone, or goes away before handling, answers gone. Time limits are real
//   time, not the timer clock.
// - run() serves the calling thread's queue until quit and answers the exit
//   code. Loops nest: a modal loop on the same thread serves the same queue.
//   post_quit() asks the innermost loop to end once the posted messages queued
//   before are handled (another thread ends a loop with
//   post_thread(thread, WM_QUIT, exit_code)); a modal loop that sees it ends and leaves the quit for
//   the loop below.
// - Worker threads that serve thread messages use get_message()/dispatch()
//   like a classic GetMessage loop; get_message serves sent messages and
//   closures itself and hands back posted and timer messages.
// - The loop sleeps in poll() on the queue's eventfd (and, on the display's
//   thread, the display connection) until the next message, display event or
//   due timer; it never wakes on a period of its own.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/desktop/message.h"

namespace platform::desktop {

struct SendResult {
  enum class Status { ok, gone, timed_out };
  Status status = Status::gone;
  LResult value = 0;
  bool ok() const { return status == Status::ok; }
};

ThreadId current_thread_id();  // creates the calling thread's queue
// The thread that serves the display: the first thread that created a
// top-level window (0 before that).
ThreadId display_thread();

// Window messages.
bool post(Hwnd hwnd, std::uint32_t id, WParam w = 0, LParam l = 0, Payload payload = {});
SendResult send(Hwnd hwnd, std::uint32_t id, WParam w = 0, LParam l = 0, Payload payload = {},
                std::optional<std::chrono::milliseconds> limit = std::nullopt);
// The same with a prepared message (hwnd taken from it).
bool post(const Message& msg);
SendResult send(const Message& msg, std::optional<std::chrono::milliseconds> limit = std::nullopt);

// Thread messages (hwnd 0). False when the thread has no queue (any more).
bool post_thread(ThreadId thread, std::uint32_t id, WParam w = 0, LParam l = 0, Payload payload = {});

// Closures run on a thread in posting order with the posted messages. The
// window form runs on the window's thread and answers false when it is gone
// (the closure is then dropped; it is also dropped when the window goes away
// before it runs).
bool run_on_ui(Hwnd hwnd, std::function<void()> fn);
bool run_on_thread(ThreadId thread, std::function<void()> fn);
// A closure that waits for everything else: it runs on the window's thread
// once no sent or posted message and no due timer is left, after the
// display has painted what changed and handed over its input (which then
// comes first). For work cut into slices that must leave room between them;
// dropped like run_on_ui's when the window goes away first.
bool run_when_idle(Hwnd hwnd, std::function<void()> fn);

// Loop verbs, for the calling thread.
int run();  // until quit; answers the exit code
void post_quit(int exit_code = 0);
bool get_message(Message& out);  // waits; false on quit (out.wparam = exit code)
// Like get_message but does not wait; false when nothing is ready.
bool peek_message(Message& out);
LResult dispatch(const Message& msg);  // calls the window's handler (0 for thread messages)
// Serves everything ready now without waiting; answers how many items ran.
// A quit seen here is left in place for run()/get_message.
int pump();
// Serves until `done()` is true or a quit arrives (left in place); this is
// the nested loop of modal windows. Answers false when it ended by quit.
bool run_until(const std::function<bool()>& done);
// Wakes the thread's loop (for conditions another thread changed).
void wake_thread(ThreadId thread);

// A filter that sees every posted message of the calling thread before
// dispatch (in run() and in modal loops); answering true consumes it. One per
// thread; an empty function removes it.
void set_message_filter(std::function<bool(const Message&)> filter);

// Counters of the calling thread's loop (for benchmarks).
struct LoopStats {
  std::uint64_t wakeups = 0;  // times the loop's sleep (its poll) returned
  std::uint64_t served = 0;   // items handled
};
LoopStats loop_stats();

// What waits in a thread's queue right now (tests and diagnostics).
struct QueueDepth {
  std::size_t sent = 0;
  std::size_t posted = 0;
  std::size_t timers = 0;  // armed timers
};
QueueDepth queue_depth(ThreadId thread);

}  // namespace platform::desktop
