/*
 * Arms main-window timers from the kMainTimers table and routes timer ids to handlers.
 * ArmMainTimer uses the table's period unless a nonzero period is passed in. TimerRouter keeps one
 * handler per id, and a later Hook replaces the earlier one.
 */
#include "client/shell/view/timer_table.h"

#include "platform/desktop/timer.h"

namespace tolvane {

const MainTimer* FindMainTimer(std::uint32_t id) {
  for (const MainTimer& t : kMainTimers)
    if (t.id == id) return &t;
  return nullptr;
}

bool ArmMainTimer(platform::desktop::Hwnd window, std::uint32_t id, std::uint32_t period_ms) {
  const MainTimer* timer = FindMainTimer(id);
  // An id missing from the table, or a null window, returns false without arming anything.
  if (timer == nullptr || window == 0) return false;
  return platform::desktop::set_timer(window, id, period_ms != 0 ? period_ms : timer->period_ms);
}

void TimerRouter::Hook(std::uint32_t id, Handler handler) {
  // Hooking an empty handler removes the id, so Dispatch then returns false for it.
  if (handler) {
    handlers_[id] = std::move(handler);
  } else {
    handlers_.erase(id);
  }
}

bool TimerRouter::Dispatch(std::uint32_t id) const {
  auto it = handlers_.find(id);
  // False tells the caller that no handler took the id.
  if (it == handlers_.end()) return false;
  // A copy: the handler may hook or unhook timers while it runs.
  Handler handler = it->second;
  handler();
  return true;
}

}  // namespace tolvane
