#pragma once
// What the receive thread hands the UI thread, in order and in slices.
//
// The receive thread pushes each event as a closure; only the push that
// finds the inbox idle answers true, and its caller then asks the UI thread
// for one drain. The UI thread runs events for at most one slice of time;
// what is left waits for the next drain, which its caller schedules after
// the timers, input and paints that came meanwhile. However fast a server
// sends, the UI thread is never held longer than one slice and one event,
// and one drain request is pending at a time.
//
// The inbox holds events of at most `capacity_bytes` (their sizes as the
// pusher counts them): a push into a full inbox waits until the UI thread
// has taken some, so the receive thread stops reading and the connection
// holds the rest back. Close drops what is queued and lets a waiting push
// return; pushes after it are dropped.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace tolvane::shell {

class SessionInbox {
 public:
  explicit SessionInbox(std::size_t capacity_bytes) : capacity_(capacity_bytes) {}

  // Any thread but the UI thread. True when a drain must be scheduled.
  bool Push(std::function<void()> event, std::size_t bytes);

  // The UI thread: runs events until none is left or the slice has passed.
  // True when events are left (schedule another drain).
  bool Drain(std::chrono::nanoseconds slice);

  void Close();

  std::size_t queued() const;

 private:
  struct Item {
    std::function<void()> run;
    std::size_t bytes = 0;
  };

  const std::size_t capacity_;
  mutable std::mutex mutex_;
  std::condition_variable room_;
  std::deque<Item> items_;
  std::size_t bytes_ = 0;
  bool draining_ = false;  // a drain is scheduled or running
  bool closed_ = false;
};

}  // namespace tolvane::shell
