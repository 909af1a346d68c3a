// Window timers and the clock that drives them.
#include "platform/desktop/timer.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "platform/desktop/runtime.h"
#include "platform/time/test_clock.h"

namespace platform::desktop {
namespace {

// The monotonic clock, at the test clock's rate when there is one.
class SystemClock : public TimerClock {
 public:
  // Scales the whole steady_clock reading, not the time elapsed since start. With rate 60, one
  // real second moves now_ms on by 60000.
  std::int64_t now_ms() const override {
    const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                          .count();
    return rate_ == 1 ? real : static_cast<std::int64_t>(static_cast<double>(real) * rate_);
  }
  bool manual() const override { return false; }
  double rate() const override { return rate_; }

 private:
  double rate_ = platform::time::clock_rate();
};

// `current` is read without the mutex by clock_now and the loops. `kept` holds every clock ever
// installed, so a pointer loaded just before a swap still points at a live clock.
struct ClockSlot {
  std::atomic<TimerClock*> current{nullptr};
  std::mutex mu;
  std::vector<std::shared_ptr<TimerClock>> kept;  // clocks stay alive: loops may still read them
};

ClockSlot& slot() {
  static ClockSlot* s = [] {
    auto* c = new ClockSlot;
    auto sys = std::make_shared<SystemClock>();
    c->kept.push_back(sys);
    c->current = sys.get();
    return c;
  }();
  return *s;
}

}  // namespace

namespace detail {
// Both read the installed clock without taking any lock.
std::int64_t clock_now() { return slot().current.load()->now_ms(); }
bool clock_manual() { return slot().current.load()->manual(); }
// Rounds the due time of a timer with a whole-second period to the nearest second, so such timers
// fire together. With period 2000, a due of 12400 becomes 12000; if 12000 has already passed, it
// becomes 13000. Manual clocks, periods under one second or not whole seconds, and negative due
// times are returned unchanged.
std::int64_t aligned_due(std::int64_t due, std::int64_t period) {
  constexpr std::int64_t grain = 1000;
  if (clock_manual() || period < grain || period % grain != 0 || due < 0) return due;
  std::int64_t aligned = (due + grain / 2) / grain * grain;
  if (aligned <= clock_now()) aligned += grain;
  return aligned;
}
std::chrono::milliseconds real_time_until(std::int64_t due) {
  const TimerClock* clock = slot().current.load();
  // Converts the clock milliseconds still to go into real milliseconds by dividing by the rate.
  // For example, 6000 clock ms at rate 60 gives 100 real ms. A part millisecond is rounded up, so
  // a sleeping loop never wakes before the tick is due.
  const double left = static_cast<double>(due - clock->now_ms()) / clock->rate();
  return std::chrono::milliseconds(left <= 0 ? 0 : static_cast<std::int64_t>(std::ceil(left)));
}
}  // namespace detail

void ManualClock::advance(std::int64_t ms) {
  // The advance happens under the runtime mutex, so a loop checking due times sees either the old
  // time or the new time together with the wake-up.
  std::lock_guard lk(detail::rt().mu);
  now_ += ms;
  detail::wake_all_locked();
}

void set_timer_clock(std::shared_ptr<TimerClock> clock) {
  ClockSlot& s = slot();
  std::lock_guard lk(s.mu);
  // nullptr reinstalls the system clock, which slot() put first in `kept`. Any other clock is
  // appended to `kept` and never released.
  if (!clock)
    clock = s.kept.front();
  else
    s.kept.push_back(clock);
  {
    std::lock_guard rl(detail::rt().mu);
    s.current = clock.get();
    detail::wake_all_locked();
  }
}

bool set_timer(Hwnd hwnd, std::uint32_t id, std::uint32_t period_ms) {
  using namespace detail;
  std::lock_guard lk(rt().mu);
  Window* w = window_locked(hwnd);
  if (w == nullptr) return false;
  ThreadQueue* q = queue_locked(w->thread);
  if (q == nullptr) return false;
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.period = period_ms == 0 ? 1 : period_ms;  // a zero period would tick forever
  // The first tick is due one whole period after arming; no alignment is applied here.
  t.due = clock_now() + t.period;
  // Assigning replaces an armed timer of the same (window, id), its due time included, so
  // re-arming restarts the count.
  q->timers[{hwnd, id}] = std::move(t);
  q->wake();
  return true;
}

bool kill_timer(Hwnd hwnd, std::uint32_t id) {
  using namespace detail;
  std::lock_guard lk(rt().mu);
  auto it = rt().windows.find(hwnd);
  if (it == rt().windows.end()) return false;
  ThreadQueue* q = queue_locked(it->second->thread);
  if (q == nullptr) return false;
  // False when the window is unknown, its thread has no queue, or this id was not armed.
  return q->timers.erase({hwnd, id}) > 0;
}

}  // namespace platform::desktop
