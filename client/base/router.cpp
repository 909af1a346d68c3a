/*
 * Keeps three registries and dispatches to them in registration order: message handlers by id,
 * each with an optional wParam filter; timer handlers by id; and notification handlers in one list
 * matched by type and sender name. Watch records the window, then checks every registered control
 * name against its skin. Names registered after that are checked as they arrive.
 */
#include "client/base/router.h"

#include "platform/desktop/journal.h"
#include "platform/desktop/window.h"
#include "platform/kit/control.h"
#include "platform/kit/paint_manager.h"

namespace tolvane {

namespace dk = platform::desktop;
namespace kit = platform::kit;

void Router::OnMessage(std::uint32_t id, MessageHandler handler) {
  // An empty std::function is dropped, so no dispatch ever calls one; the same holds for the other
  // registrations.
  if (handler) messages_[id].push_back({std::nullopt, std::move(handler)});
}

void Router::OnMessage(std::uint32_t id, dk::WParam wparam, MessageHandler handler) {
  // Filtered and unfiltered entries of an id share one vector, so their registration order alone
  // decides which runs first.
  if (handler) messages_[id].push_back({wparam, std::move(handler)});
}

void Router::OnTimer(std::uint32_t id, TimerHandler handler) {
  if (handler) timers_[id].push_back(std::move(handler));
}

void Router::OnNotify(kit::NotifyType type, std::string_view control, NotifyHandler handler,
                      ControlOrigin origin) {
  if (!handler) return;
  notifications_.push_back({std::string(type.name), std::string(control), std::move(handler), origin});
  // Before Watch, window_ is 0; the check then waits until Watch runs it for every entry.
  if (window_ != 0) CheckControl(notifications_.back());
}

void Router::Watch(dk::Hwnd window) {
  window_ = window;
  for (const NotifyEntry& entry : notifications_) CheckControl(entry);
}

void Router::CheckControl(const NotifyEntry& entry) const {
  // An empty name matches any sender, so there is no control to look for.
  if (entry.control.empty() || entry.origin == ControlOrigin::kMadeAtRunTime) return;
  if (kit::find(window_, entry.control) != nullptr) return;
  std::string skin = dk::window_skin(window_);
  if (skin.empty()) skin = "(no skin)";
  dk::journal("error", skin + ": no control " + entry.control + " for the " + entry.type +
                           " handler registered with its window's router");
}

// Each dispatch walks the entries present when it began, and runs a copy of
// each handler: a handler may register more while it runs.

bool Router::Message(const dk::Message& msg) const {
  auto it = messages_.find(msg.id);
  if (it == messages_.end()) return false;
  const std::vector<MessageEntry>& entries = it->second;
  const std::size_t count = entries.size();
  for (std::size_t i = 0; i < count; ++i) {
    // An entry without a wParam matches every wParam of the id.
    if (entries[i].wparam && *entries[i].wparam != msg.wparam) continue;
    MessageHandler handler = entries[i].handler;
    // The first true ends the dispatch; the later handlers of the id never see the message.
    if (handler(msg)) return true;
  }
  return false;
}

bool Router::Timer(std::uint32_t id) const {
  auto it = timers_.find(id);
  if (it == timers_.end()) return false;
  const std::vector<TimerHandler>& handlers = it->second;
  const std::size_t count = handlers.size();
  for (std::size_t i = 0; i < count; ++i) {
    TimerHandler handler = handlers[i];
    handler();
  }
  // An id is in the map only once a non-empty handler was stored, so true means at least one
  // handler ran.
  return true;
}

bool Router::Notify(kit::Notification& n) const {
  const std::size_t count = notifications_.size();
  for (std::size_t i = 0; i < count; ++i) {
    const NotifyEntry& entry = notifications_[i];
    // All types share one list, so handlers of different types keep their common registration
    // order.
    if (entry.type != n.type) continue;
    // A named entry skips notifications that have no sender or come from a control of another
    // name.
    if (!entry.control.empty() && (n.sender == nullptr || n.sender->name() != entry.control)) continue;
    NotifyHandler handler = entry.handler;
    if (handler(n)) return true;
  }
  return false;
}

}  // namespace tolvane
