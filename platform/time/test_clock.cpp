/*
 * Parses the test-clock setting, reads it once from the environment variable named by
 * set_test_clock_variable, and maps real milliseconds onto clock milliseconds as start + (real -
 * origin) * rate. test_clock builds its result on the first call and keeps it. The variable must
 * therefore be named before anything reads the clock; later changes to the name or to the
 * environment go unseen.
 */
#include "platform/time/test_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "platform/text/number_parse.h"
#include "platform/time/beijing_clock.h"

namespace platform::time {
namespace {

constexpr std::int64_t kLatestOriginMs = 100'000'000'000'000;  // the year 5138

// "YYYY-MM-DDTHH:MM:SS" as Beijing wall-clock seconds.
std::optional<std::int64_t> parse_beijing_start(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return std::nullopt;
  int f[6];
  const std::size_t at[6] = {0, 5, 8, 11, 14, 17}, width[6] = {4, 2, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i) {
    f[i] = 0;
    for (std::size_t k = at[i]; k < at[i] + width[i]; ++k) {
      if (text[k] < '0' || text[k] > '9') return std::nullopt;
      f[i] = f[i] * 10 + (text[k] - '0');
    }
  }
  // Day 31 passes in any month; beijing_seconds lets timegm roll "02-30" over into March.
  if (f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > 31 || f[3] > 23 || f[4] > 59 || f[5] > 59)
    return std::nullopt;
  return beijing_seconds(f[0], f[1], f[2], f[3], f[4], f[5]);
}

std::string& clock_variable() {
  static std::string* name = new std::string;  // never destroyed: detached workers read the clock
  return *name;
}

}  // namespace

void set_test_clock_variable(std::string name) { clock_variable() = std::move(name); }

std::optional<TestClock> parse_test_clock(std::string_view text, std::int64_t now_ms) {
  std::string_view fields[3];
  int n = 0;
  while (!text.empty()) {
    const std::size_t skip = text.find_first_not_of(' ');
    if (skip == std::string_view::npos) break;
    text.remove_prefix(skip);
    // find gives npos for the last field, and min turns that into the rest of the text.
    const std::size_t end = std::min(text.find(' '), text.size());
    // A fourth field fails the whole setting rather than being ignored.
    if (n == 3) return std::nullopt;
    fields[n++] = text.substr(0, end);
    text.remove_prefix(end);
  }
  if (n < 2) return std::nullopt;
  const auto start = parse_beijing_start(fields[0]);
  const text::ParsedDouble rate = text::parse_double(fields[1]);
  // The rate must be wholly numeric and in (0, 1e6]; a trailing byte such as "2x" fails the used
  // check.
  if (!start || !rate.ok || rate.used != fields[1].size() || !(rate.value > 0) || rate.value > 1e6)
    return std::nullopt;
  TestClock clock;
  // The start is Beijing wall time, so eight hours come off before it is stored as real UTC.
  clock.start_utc_ms = (*start - beijing_offset_seconds) * 1000;
  clock.rate = rate.value;
  clock.origin_ms = now_ms;
  if (n == 3 && fields[2] != "now") {
    const text::ParsedInt origin = text::parse_int(fields[2]);
    if (!origin.ok || origin.used != fields[2].size() || origin.value < 0 || origin.value > kLatestOriginMs)
      return std::nullopt;
    clock.origin_ms = origin.value;
  }
  return clock;
}

const TestClock* test_clock() {
  static const std::optional<TestClock>* clock = [] {
    auto* c = new std::optional<TestClock>;
    const std::string& variable = clock_variable();
    const char* setting = variable.empty() ? nullptr : std::getenv(variable.c_str());
    if (setting == nullptr || *setting == '\0') return c;
    *c = parse_test_clock(setting, real_utc_ms());
    // This lambda runs once, so the complaint is printed once; the empty optional is kept, and
    // real time is used for the whole run.
    if (!*c)
      std::fprintf(stderr,
                   "%s \"%s\" is not \"<YYYY-MM-DDTHH:MM:SS> <rate> [<origin ms>]\"; real time is used\n",
                   variable.c_str(), setting);
    return c;
  }();
  return *clock ? &**clock : nullptr;
}

std::int64_t real_utc_ms() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

std::int64_t test_clock_utc_ms(const TestClock& clock, std::int64_t real_ms) {
  // In doubles, kept within a few hundred thousand years of the start.
  const double passed =
      std::floor((static_cast<double>(real_ms) - static_cast<double>(clock.origin_ms)) * clock.rate);
  // For example, rate 60 with real_ms 1000 ms after origin gives passed 60000: one clock minute
  // after the start. The clamp keeps the cast within the range of int64.
  return clock.start_utc_ms + static_cast<std::int64_t>(std::clamp(passed, -1e16, 1e16));
}
double clock_rate() {
  const TestClock* clock = test_clock();
  return clock != nullptr ? clock->rate : 1.0;
}

}  // namespace platform::time
