/*
 * Gives the Beijing wall clock by adding eight hours to UTC seconds, with all calendar work done
 * by gmtime_r and timegm, so the host's time zone never enters. The current UTC reading comes from
 * the installed function, else the test clock, else the real-time clock. beijing_now copies the
 * function under the mutex and calls it outside, so the source runs without holding the lock.
 */
#include "platform/time/beijing_clock.h"

#include <ctime>
#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/time/test_clock.h"

namespace platform::time {
namespace {

constexpr std::int64_t seconds_per_day = 86400;

// Never destroyed, so worker threads may read the clock during exit.
std::mutex& source_mutex() {
  static auto* mutex = new std::mutex;
  return *mutex;
}

std::function<std::int64_t()>& source() {
  static auto* fn = new std::function<std::int64_t()>;
  return *fn;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // Rounds toward minus infinity: floor_div(-1, 86400) is -1, so one second before the epoch falls
  // on the day before, where plain division would give day 0.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The system's UTC seconds, or the test clock's when the program's variable sets one.
std::int64_t system_utc_seconds() {
  if (const TestClock* clock = test_clock()) return floor_div(test_clock_utc_ms(*clock, real_utc_ms()), 1000);
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec);
}

}  // namespace

std::int64_t beijing_now() {
  std::function<std::int64_t()> fn;
  {
    std::lock_guard<std::mutex> lock(source_mutex());
    fn = source();
  }
  return (fn ? fn() : system_utc_seconds()) + beijing_offset_seconds;
}

BeijingTime beijing_broken_down(std::int64_t s) {
  const time_t t = static_cast<time_t>(s);
  std::tm tm{};
  if (gmtime_r(&t, &tm) == nullptr) {
    throw std::out_of_range("beijing_broken_down: seconds out of range: " + std::to_string(s));
  }
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

std::int64_t beijing_seconds(int y, int m, int d, int h, int min, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = m - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = min;
  tm.tm_sec = s;
  tm.tm_isdst = 0;
  return static_cast<std::int64_t>(timegm(&tm));
}

std::int64_t beijing_day_start(std::int64_t s) { return floor_div(s, seconds_per_day) * seconds_per_day; }

int beijing_weekday(std::int64_t s) {
  // 1970-01-01 was a Thursday.
  const std::int64_t days = floor_div(s, seconds_per_day);
  // The double modulo keeps negative day counts in 0..6: day -1 gives ((3 % 7) + 7) % 7 = 3, a
  // Wednesday.
  return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

void set_wall_clock_source(std::function<std::int64_t()> utc_seconds) {
  std::lock_guard<std::mutex> lock(source_mutex());
  source() = std::move(utc_seconds);
}

}  // namespace platform::time
