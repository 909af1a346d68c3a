/*
 * Turns the calendar file's date and time texts into Beijing seconds. ReadNumbers reads a fixed
 * count of separated integers, the field ranges are then checked, and only then is
 * platform::time::beijing_seconds called. Any failure at any step gives nullopt.
 */
#include "client/market/calendar_time.h"

#include <array>

#include "platform/text/number_parse.h"
#include "platform/time/beijing_clock.h"

namespace tolvane::market {

namespace {

// "%d<sep>%d<sep>%d..." with N numbers; each number may carry leading blanks
// and a sign, as "%d" reads it.
template <std::size_t N>
std::optional<std::array<long long, N>> ReadNumbers(std::string_view text, char separator) {
  std::array<long long, N> values{};
  for (std::size_t k = 0; k < N; ++k) {
    if (k > 0) {
      // The separator must follow the number directly, so "2024/05/01" or "2024 -05-01" gives
      // nothing.
      if (text.empty() || text.front() != separator) return std::nullopt;
      text.remove_prefix(1);
    }
    const platform::text::ParsedInt n = platform::text::parse_int(text);
    if (!n.ok) return std::nullopt;
    values[k] = n.value;
    // Only the parsed characters are dropped; text after the last number is never looked at.
    text.remove_prefix(n.used);
  }
  return values;
}

bool Within(long long v, long long low, long long high) { return v >= low && v <= high; }

struct Date {
  int y, m, d;
};

std::optional<Date> ReadDate(std::string_view date) {
  const auto v = ReadNumbers<3>(date, '-');
  // Each field is checked on its own range; the day is not checked against its month, so
  // "2024-02-31" passes here.
  if (!v || !Within((*v)[0], 1970, 9999) || !Within((*v)[1], 1, 12) || !Within((*v)[2], 1, 31))
    return std::nullopt;
  return Date{static_cast<int>((*v)[0]), static_cast<int>((*v)[1]), static_cast<int>((*v)[2])};
}

}  // namespace

std::optional<std::int64_t> CalendarDateStart(std::string_view date) {
  const auto d = ReadDate(date);
  if (!d) return std::nullopt;
  return platform::time::beijing_seconds(d->y, d->m, d->d);
}

std::optional<std::int64_t> CalendarEventTime(std::string_view date, std::string_view time) {
  const auto d = ReadDate(date);
  const auto t = ReadNumbers<2>(time, ':');
  // "09:30" reads as 9 and 30; "24:00" or "9" alone gives nothing.
  if (!d || !t || !Within((*t)[0], 0, 23) || !Within((*t)[1], 0, 59)) return std::nullopt;
  return platform::time::beijing_seconds(d->y, d->m, d->d, static_cast<int>((*t)[0]),
                                         static_cast<int>((*t)[1]), 0);
}

}  // namespace tolvane::market
