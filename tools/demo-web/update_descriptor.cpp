/*
 * Writes the update descriptor as GBK XML and derives the Frankfurt and New York winter-time flags
 * from UTC seconds. Each summer-time bound is a Sunday of the month, found with the Beijing
 * calendar helpers applied to UTC values, plus the changeover hour in UTC.
 */
#include "tools/demo-web/update_descriptor.h"

#include "platform/time/beijing_clock.h"
#include "tools/demo-web/xml_text.h"

namespace tools::demo_web {
namespace {

// UTC seconds of 00:00 UTC on the n-th (1-based) Sunday of a month, or of
// its last Sunday when n is 0. The Beijing helpers work on plain UTC fields
// too: they are UTC arithmetic without an offset.
std::int64_t sunday_of_month(int year, int month, int n) {
  using namespace platform::time;
  if (n == 0) {
    // The day before the 1st of the next month is the month's last day. Stepping back by its
    // weekday (0 for Sunday) reaches the last Sunday: a Thursday 31st, weekday 4, gives the 27th.
    const std::int64_t last_day = beijing_seconds(year, month + 1, 1) - 86400;
    return last_day - std::int64_t{beijing_weekday(last_day)} * 86400;
  }
  const std::int64_t first = beijing_seconds(year, month, 1);
  // Days forward to the first Sunday: a Sunday 1st (weekday 0) stays put, a Monday 1st (weekday 1)
  // moves six days. Each further n adds a week.
  const int to_sunday = (7 - beijing_weekday(first)) % 7;
  return first + (to_sunday + 7 * (n - 1)) * std::int64_t{86400};
}

int utc_year(std::int64_t utc_seconds) { return platform::time::beijing_broken_down(utc_seconds).year; }

}  // namespace

bool frankfurt_winter_time(std::int64_t utc) {
  const int year = utc_year(utc);
  // Both European changes fall at 01:00 UTC, one hour after midnight of the Sunday.
  const std::int64_t summer_start = sunday_of_month(year, 3, 0) + 3600;
  const std::int64_t summer_end = sunday_of_month(year, 10, 0) + 3600;
  return utc < summer_start || utc >= summer_end;
}

bool new_york_winter_time(std::int64_t utc) {
  const int year = utc_year(utc);
  const std::int64_t summer_start = sunday_of_month(year, 3, 2) + 7 * 3600;  // 02:00 EST
  const std::int64_t summer_end = sunday_of_month(year, 11, 1) + 6 * 3600;   // 02:00 EDT
  return utc < summer_start || utc >= summer_end;
}

std::string build_update_descriptor(const DescriptorContent& content, std::int64_t utc_now) {
  std::string notes;
  for (const auto& note : content.release_notes) {
    // Notes are joined with '|' between them only: ["a", "b"] gives "a|b", and no notes give an
    // empty UpdataText.
    if (!notes.empty()) notes += '|';
    notes += note;
  }
  std::string body = "<Config>\n<General>\n";
  body += element("Ver", content.version) + "\n";
  body += element("UpdataText", notes) + "\n";
  body += element("Downdload", content.package_url) + "\n";
  // PackageSign appears only for a signed package.
  if (!content.package_signature.empty()) body += element("PackageSign", content.package_signature) + "\n";
  body += element("SoftPer", "1") + "\n";
  body += element("Wintertime_Frankfurt", frankfurt_winter_time(utc_now) ? "1" : "0") + "\n";
  body += element("Wintertime_NewYork", new_york_winter_time(utc_now) ? "1" : "0") + "\n";
  body += "</General>\n</Config>\n";
  return gbk_document(body);
}

}  // namespace tools::demo_web
