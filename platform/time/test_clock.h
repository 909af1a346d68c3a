#pragma once
// The test clock of end-to-end runs: the variable the program names
// (<SUITE>_CLOCK, by its identity) set to "<start> <rate> <origin>"
// makes the Beijing wall clock read <start> ("YYYY-MM-DDTHH:MM:SS", Beijing
// time) at the real instant <origin> (Unix milliseconds; "now" or left out:
// the process's first reading) and run <rate> times as fast as real time.
// The desktop's timers run at the same rate. Every process started with the
// same setting (the client and its local peers) reads the same time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::time {

struct TestClock {
  std::int64_t start_utc_ms = 0;  // the clock's reading at origin_ms, real UTC
  double rate = 1;                // clock milliseconds per real millisecond, > 0
  std::int64_t origin_ms = 0;     // real Unix milliseconds
};

// The setting's clock; nullopt when the text is not of that form. A missing
// origin is `now_ms`.
std::optional<TestClock> parse_test_clock(std::string_view text, std::int64_t now_ms);

// The variable that sets the test clock, named by each main before the
// clock is first read (the desktop's set_app_identity names its suite's);
// an empty name, or none, reads no test clock.
void set_test_clock_variable(std::string name);

// The clock of that variable, read once; nullptr when it is unset (or not of
// the form, which is said once on standard error).
const TestClock* test_clock();

// Real Unix milliseconds now.
std::int64_t real_utc_ms();

// The test clock's UTC milliseconds at the real instant `real_ms`.
std::int64_t test_clock_utc_ms(const TestClock& clock, std::int64_t real_ms);

// The rate of the process's clock: the test clock's, else 1.
double clock_rate();

}  // namespace platform::time
