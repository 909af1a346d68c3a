#include "platform/desktop/x11/x11_event_pump.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::desktop::x11 {

struct EventPump::State {
  std::mutex mu;
  std::deque<xcb_generic_event_t*> events;
  int fd = -1;
  bool signalled = false;  // the eventfd holds a count (guarded by mu)
};

EventPump::EventPump(xcb_connection_t* c) : state_(std::make_shared<State>()) {
  state_->fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // Detached: the connection is never closed while the process runs, and a
  // broken one ends the wait with nullptr.
  std::thread([c, s = state_] {
    while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
      std::lock_guard lk(s->mu);
      s->events.push_back(e);
      if (!s->signalled) {
        const std::uint64_t one = 1;
        (void)::write(s->fd, &one, sizeof one);
        s->signalled = true;
      }
    }
  }).detach();
}

int EventPump::fd() const { return state_->fd; }

xcb_generic_event_t* EventPump::next() {
  std::lock_guard lk(state_->mu);
  if (state_->events.empty()) {
    if (state_->signalled) {
      std::uint64_t count = 0;
      (void)::read(state_->fd, &count, sizeof count);
      state_->signalled = false;
    }
    return nullptr;
  }
  xcb_generic_event_t* e = state_->events.front();
  state_->events.pop_front();
  return e;
}

}  // namespace platform::desktop::x11
