// The display connection's events, read on a thread of their own.
//
// Any thread's reply can pull events off the socket into the connection's
// queue, where a poll on the socket no longer sees them: a click could then
// wait until something else woke the display's thread. The pump's thread
// blocks in xcb_wait_for_event, which every such read wakes, and hands each
// event on through a queue whose eventfd the display's loop polls instead.
#pragma once

#include <xcb/xcb.h>

#include <memory>

namespace platform::desktop::x11 {

class EventPump {
 public:
  // Starts reading `c`; the pump lives as long as the connection, which the
  // process keeps to its end.
  explicit EventPump(xcb_connection_t* c);
  EventPump(const EventPump&) = delete;
  EventPump& operator=(const EventPump&) = delete;

  // Readable while events wait; next() empties it with the last one.
  int fd() const;
  // The next event (to be freed with std::free), or nullptr when none waits.
  xcb_generic_event_t* next();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform::desktop::x11
