#pragma once
// The Beijing wall clock: UTC + 8 hours, computed with UTC arithmetic only.
//
// A Beijing time is held as "wall-clock seconds": the seconds since
// 1970-01-01 00:00 as if the Beijing wall clock were UTC. The host's time
// zone and summer time never enter; all functions agree with each other.
//
// The current time comes from a replaceable source so tests can fix it; the
// source returns real UTC seconds (not Beijing ones). Without one it is the
// system's time, or the test clock's (test_clock.h) when the program's variable sets one.

#include <cstdint>
#include <functional>

namespace platform::time {

inline constexpr std::int64_t beijing_offset_seconds = 8 * 3600;

struct BeijingTime {
  int year, month, day, hour, minute, second, weekday;  // month 1-12, weekday 0 = Sunday
};

// Now, as Beijing wall-clock seconds.
std::int64_t beijing_now();

// Throws std::out_of_range for seconds outside the years gmtime can hold.
BeijingTime beijing_broken_down(std::int64_t s);

// Beijing wall-clock seconds of a date and time; out-of-range fields are
// normalised the way timegm does (month 13 is January of the next year).
std::int64_t beijing_seconds(int y, int m, int d, int h = 0, int min = 0, int s = 0);

// 00:00:00 of the day that holds s.
std::int64_t beijing_day_start(std::int64_t s);

// 0 = Sunday ... 6 = Saturday.
int beijing_weekday(std::int64_t s);

// Replaces the source of the current UTC time; an empty function restores
// the system clock. Safe to call from any thread.
void set_wall_clock_source(std::function<std::int64_t()> utc_seconds);

}  // namespace platform::time
