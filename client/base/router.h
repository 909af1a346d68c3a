// Router: what a window hands on after its own cases. Each area of the
// client registers the handlers it owns with the router of every window it
// serves, once, before the window's loop runs; the window calls the router
// for whatever its own cases leave.
//
// - A message handler is registered for a message id, optionally only for
//   one wParam. Handlers of an id run in registration order until one
//   answers true (handled); a handled message answers 0.
// - A timer handler is registered for a timer id. Every handler of the id
//   runs, in registration order (two areas may share a timer).
// - A notification handler is registered for a kit notification type and a
//   control name ("" = any sender). Handlers run in registration order
//   until one answers true. Once the router watches its window (Watch, when
//   the window is made), every control name registered, before or after,
//   that the window's skin lacks is journaled as an error: such a handler
//   would never run. A control the window makes while it runs (a table's
//   rows) is registered as kMadeAtRunTime and not looked for.
// - A handler registered while a dispatch runs takes part from the next
//   dispatch on. Nothing is ever unregistered: handlers live as long as the
//   router, which lives as long as its window. UI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/message.h"
#include "platform/kit/notification.h"

namespace tolvane {

class Router {
 public:
  enum class ControlOrigin { kSkin, kMadeAtRunTime };

  using MessageHandler = std::function<bool(const platform::desktop::Message&)>;
  using TimerHandler = std::function<void()>;
  using NotifyHandler = std::function<bool(platform::kit::Notification&)>;

  void OnMessage(std::uint32_t id, MessageHandler handler);
  void OnMessage(std::uint32_t id, platform::desktop::WParam wparam, MessageHandler handler);
  void OnTimer(std::uint32_t id, TimerHandler handler);
  void OnNotify(platform::kit::NotifyType type, std::string_view control, NotifyHandler handler,
                ControlOrigin origin = ControlOrigin::kSkin);

  // The window whose skin the registered control names are looked for in.
  void Watch(platform::desktop::Hwnd window);

  // True when a handler took the message.
  bool Message(const platform::desktop::Message& msg) const;
  // True when the id has a handler (all of them ran).
  bool Timer(std::uint32_t id) const;
  // True when a handler took the notification.
  bool Notify(platform::kit::Notification& n) const;

  bool HasTimer(std::uint32_t id) const { return timers_.count(id) != 0; }

 private:
  struct MessageEntry {
    std::optional<platform::desktop::WParam> wparam;
    MessageHandler handler;
  };
  struct NotifyEntry {
    std::string type;
    std::string control;
    NotifyHandler handler;
    ControlOrigin origin = ControlOrigin::kSkin;
  };

  void CheckControl(const NotifyEntry& entry) const;

  std::map<std::uint32_t, std::vector<MessageEntry>> messages_;
  std::map<std::uint32_t, std::vector<TimerHandler>> timers_;
  std::vector<NotifyEntry> notifications_;
  platform::desktop::Hwnd window_ = 0;
};

}  // namespace tolvane
