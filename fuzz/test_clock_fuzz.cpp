// The TOLVANE_CLOCK setting on any bytes: a clock it gives runs forward at
// a rate above 0, and reading it at any instant is defined.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/time/test_clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto clock = platform::time::parse_test_clock(text, 1'765'000'000'000);
  if (!clock) return 0;
  if (!(clock->rate > 0)) std::abort();
  for (std::int64_t real : {std::int64_t{0}, std::int64_t{1'765'000'000'000}, INT64_MAX, INT64_MIN}) {
    const std::int64_t before = platform::time::test_clock_utc_ms(*clock, real);
    if (real < INT64_MAX && platform::time::test_clock_utc_ms(*clock, real + 1) < before) std::abort();
  }
  return 0;
}
