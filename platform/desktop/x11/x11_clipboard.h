// The CLIPBOARD selection in UTF-8: the runtime's copied text is owned by a
// hidden window and served to other programs (TARGETS, UTF8_STRING, TEXT,
// STRING); the text another program owns is read through a connection of its
// own, so the main connection's events keep their order while a paste waits.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/x11/x11_connection.h"

namespace platform::desktop::x11 {

class Clipboard {
 public:
  explicit Clipboard(Connection& x);

  // Takes the selection for the text (any thread).
  void own(std::string_view text);
  // The text another program offers: nullopt while ours is the selection,
  // empty when nobody owns it or the owner gives no text in time. Any thread.
  std::optional<std::string> read(std::chrono::milliseconds limit = std::chrono::seconds(2));

  // Requests for our text and the loss of the selection (main thread);
  // answers whether the event was one of these.
  bool handle(const xcb_generic_event_t* e);

 private:
  void serve(const xcb_selection_request_event_t* r);
  std::optional<std::string> convert(xcb_atom_t target, std::chrono::steady_clock::time_point until);
  xcb_generic_event_t* wait_event(std::chrono::steady_clock::time_point until);

  Connection& x_;
  xcb_window_t owner_ = 0;
  std::mutex mu_;
  std::string text_;
  bool owned_ = false;
  std::mutex read_mu_;  // one paste at a time on the reading connection
  std::unique_ptr<Connection> reader_;
  xcb_window_t reader_window_ = 0;
};

// ISO Latin-1 (the STRING type) to and from UTF-8; characters Latin-1 lacks
// become '?'.
std::string latin1_to_utf8(std::string_view latin1);
std::string utf8_to_latin1(std::string_view utf8);

}  // namespace platform::desktop::x11
