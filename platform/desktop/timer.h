// Timers per (window, id) and the clock that drives them.
//
// Rules a caller must know:
// - set_timer(hwnd, id, ms) arms timer `id` of the window; arming an armed id
//   again restarts it with the new period. A tick arrives as WM_TIMER
//   (wparam = id) on the window's thread, after sent and posted messages.
// - Ticks are coalesced: at most one tick of a timer is pending; however long
//   the thread was busy, it gets one tick, and the next is due one period after
//   that tick was taken (after the tick was due, when it was taken at most
//   kTimerSlackMs late, so a timer keeps its phase).
// - On the system clock the ticks after the first of a timer whose period is
//   whole seconds fall due on whole seconds of the clock (the second tick up
//   to half a second early or late), so such timers tick together; the first
//   tick comes one period after arming.
// - A loop sleeping until a timer is due sleeps up to kTimerSlackMs longer
//   when more timers fall due meanwhile: timers due within a few milliseconds
//   of each other are served in one wake-up (late by that much, never early).
// - kill_timer drops a pending tick. Destroying the window kills its timers.
// - Time comes from one process-wide TimerClock. The default follows the
//   monotonic system clock, run at the test clock's rate when the program's
//   variable sets one (platform/time/test_clock.h), so an end-to-end run's minutes
//   pass in seconds and loops sleep the shorter real time. Tests install a ManualClock and advance it: due
//   timers then fire on each thread's next loop turn (advance wakes every
//   loop), so minutes pass in microseconds. With a manual clock loops wait only
//   for messages, never for time.
// - The timer clock is separate from the Beijing wall clock (platform/time).
//   A test that wants one clock for both points the wall clock at it:
//   platform::time::set_wall_clock_source(
//       [clock, utc0] { return utc0 + clock->now_ms() / 1000; });
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/desktop/message.h"

namespace platform::desktop {

inline constexpr std::int64_t kTimerSlackMs = 10;

bool set_timer(Hwnd hwnd, std::uint32_t id, std::uint32_t period_ms);
bool kill_timer(Hwnd hwnd, std::uint32_t id);

class TimerClock {
 public:
  virtual ~TimerClock() = default;
  virtual std::int64_t now_ms() const = 0;  // monotonic milliseconds
  virtual bool manual() const = 0;          // true: loops don't sleep on time
  virtual double rate() const { return 1; }  // clock milliseconds per real millisecond
};

class ManualClock : public TimerClock {
 public:
  explicit ManualClock(std::int64_t start_ms = 0) : now_(start_ms) {}
  std::int64_t now_ms() const override { return now_.load(); }
  bool manual() const override { return true; }
  // Moves time on and wakes every loop so due timers fire.
  void advance(std::int64_t ms);

 private:
  std::atomic<std::int64_t> now_;
};

// Installs the clock for every timer of the process (nullptr: the system
// clock). Armed timers keep their due times in the old clock's numbers, so
// install the clock before arming timers.
void set_timer_clock(std::shared_ptr<TimerClock> clock);

}  // namespace platform::desktop
