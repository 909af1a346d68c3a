// The main window's timers in one place: id, period and kind of each. The
// creation of the pop-ups (119) stays with the main window itself; every
// other tick goes to the main window's router (client/base/router.h),
// where the areas that own the timer registered their handlers; an id
// without a handler does nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "client/base/timer_ids.h"
#include "platform/desktop/message.h"

namespace tolvane {

struct MainTimer {
  std::uint32_t id;
  std::string_view name;
  std::uint32_t period_ms;  // the usual period; 5 and 11 are also armed with another
  bool once;                // the handler kills it on its first tick
};

inline constexpr std::array<MainTimer, 13> kMainTimers = {{
    {IDT_MAIN_START, "IDT_MAIN_START", 1, true},
    {IDT_MINUTE_TICK, "IDT_MINUTE_TICK", 60000, false},
    {IDT_DOWNLOAD_SEQUENCER, "IDT_DOWNLOAD_SEQUENCER", 5000, false},
    {IDT_WELCOME_BALLOON, "IDT_WELCOME_BALLOON", 3000, true},
    {IDT_FLASH_BALLOONS, "IDT_FLASH_BALLOONS", 8000, false},
    {IDT_LOADING_ANIMATION, "IDT_LOADING_ANIMATION", 60, false},
    {IDT_PRICE_HIGHLIGHT, "IDT_PRICE_HIGHLIGHT", 500, true},
    {IDT_MT4_DISCOVER, "IDT_MT4_DISCOVER", 3000, false},
    {IDT_MT4_READ, "IDT_MT4_READ", 500, false},
    {IDT_CREATE_POPUPS, "IDT_CREATE_POPUPS", 1, true},
    {IDT_NEWS_BALLOONS, "IDT_NEWS_BALLOONS", 8000, false},
    {IDT_CALENDAR_HOLD, "IDT_CALENDAR_HOLD", 600000, true},
    {IDT_FEED_CYCLE, "IDT_FEED_CYCLE", 10000, true},
}};

// The entry of the id, or nullptr.
const MainTimer* FindMainTimer(std::uint32_t id);

// Arms the timer with its usual period (or `period_ms` when not 0); false
// for an id not in the table or a window that is gone.
bool ArmMainTimer(platform::desktop::Hwnd window, std::uint32_t id, std::uint32_t period_ms = 0);

}  // namespace tolvane
