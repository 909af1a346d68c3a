/*
 * Digits are parsed, shifted by the Beijing offset into wall-clock seconds, checked against the
 * last four-digit-year second, then broken down and printed as year, month and day.
 */
#include "client/session/validity_date.h"

#include <cstdio>

#include "client/session/field_reader.h"
#include "platform/time/beijing_clock.h"

namespace tolvane::session {
namespace {

// 9999-12-31 23:59:59 on the Beijing wall clock, as wall-clock seconds.
constexpr long long kLastFourDigitYearSecond = 253402300799LL;

}  // namespace

std::string FormatValidityDate(std::string_view text) {
  const auto seconds = ParseDigits(text);
  if (!seconds) return std::string(text);
  const long long beijing = *seconds + platform::time::beijing_offset_seconds;
  // A later year would print more than four digits.
  if (beijing > kLastFourDigitYearSecond) return std::string(text);
  const platform::time::BeijingTime date = platform::time::beijing_broken_down(beijing);
  char date_text[64];
  std::snprintf(date_text, sizeof date_text, "%04d年%02d月%02d日", date.year, date.month, date.day);
  return date_text;
}

}  // namespace tolvane::session
