/*
 * Looks up a main-window timer in the fixed table and arms it through the desktop timer call.
 */
#include "client/main_view/timer_table.h"

#include "platform/desktop/timer.h"

namespace tolvane {

const MainTimer* FindMainTimer(std::uint32_t id) {
  // A linear scan over the table in which the first entry with the id wins.
  for (const MainTimer& t : kMainTimers)
    if (t.id == id) return &t;
  return nullptr;
}

bool ArmMainTimer(platform::desktop::Hwnd window, std::uint32_t id, std::uint32_t period_ms) {
  const MainTimer* timer = FindMainTimer(id);
  if (timer == nullptr || window == 0) return false;
  // A period of 0 means the table's usual period. For example, IDT_MINUTE_TICK with 0 is armed at
  // 60000 ms.
  return platform::desktop::set_timer(window, id, period_ms != 0 ? period_ms : timer->period_ms);
}

}  // namespace tolvane
