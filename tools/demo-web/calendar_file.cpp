/*
 * Builds the day's economic calendar as an XML file and as an HTML page from the loaded demo data.
 * release_times turns each calendar entry's minute offset into a Beijing timestamp. Both builders
 * call it first and index its result in step with data.calendar. A release's actual value is shown
 * only once its time is not after beijing_now. Both outputs are converted to GBK: the file through
 * gbk_document and the page through utf8_to_gbk.
 */
#include "tools/demo-web/calendar_file.h"

#include <algorithm>

#include "platform/text/gbk.h"
#include "platform/time/beijing_clock.h"
#include "tools/demo-web/xml_text.h"

namespace tools::demo_web {

std::vector<std::int64_t> release_times(const DemoData& data, const CalendarAnchor& anchor_at,
                                        std::int64_t beijing_now) {
  std::vector<std::int64_t> times;
  // An empty calendar gives no times; returning here also keeps front() and back() below from
  // touching an empty vector.
  if (data.calendar.empty()) return times;
  // A fixed start ignores the day boundary: a start of 23:50 and an offset of +20 give 00:10 on
  // the next date.
  if (anchor_at.fixed_start) {
    for (const auto& entry : data.calendar)
      times.push_back(*anchor_at.fixed_start + std::int64_t{entry.offset_minutes} * 60);
    return times;
  }
  // From here on the schedule is kept within the Beijing day that holds beijing_now.
  const int anchor_minute_of_day = anchor_at.minute_of_day;
  // Entries are sorted by offset.
  const int first = data.calendar.front().offset_minutes;
  const int last = data.calendar.back().offset_minutes;
  // Keeps the first release at or after midnight and, when it can, the last at or before 23:59.
  // For offsets -30 to +600, the range is 30..839, so an anchor of 1200 becomes 839 and the last
  // release lands at 1439. When the span is longer than a day, the range collapses to -first.
  const int anchor = std::clamp(anchor_minute_of_day, -first, std::max(-first, 1439 - last));
  const std::int64_t day = platform::time::beijing_day_start(beijing_now);
  for (const auto& entry : data.calendar) {
    // This clamp acts only when the span exceeds a day: with offsets -1000 and +1000, the anchor
    // is 1000, and 2000 is cut to 1439, so several releases can share 23:59.
    const int minute = std::clamp(anchor + entry.offset_minutes, 0, 1439);
    times.push_back(day + std::int64_t{minute} * 60);
  }
  return times;
}

std::string build_calendar_file(const DemoData& data, const CalendarAnchor& anchor,
                                std::int64_t beijing_now) {
  // times[i] belongs to data.calendar[i], which is sorted by offset when it is loaded.
  const auto times = release_times(data, anchor, beijing_now);
  // Finance events always carry the date of beijing_now, while each release carries the date of
  // its own time, which can differ under a fixed start.
  const std::string date = beijing_date_text(beijing_now);
  std::string body = "<Reflash>\n<Counts>";
  body += element("Data_Amount", std::to_string(data.calendar.size()));
  body += element("Fince_Amount", std::to_string(data.finance.size()));
  body += "</Counts>\n";
  for (std::size_t i = 0; i < data.calendar.size(); ++i) {
    const auto& entry = data.calendar[i];
    const std::string time = beijing_hhmm_text(times[i]);
    const std::string release_date = beijing_date_text(times[i]);
    // The reader acts on each child as it meets it: longtime after date and
    // time, importance after longtime, true last.
    body += "<Calendar>";
    body += element("date", release_date);
    body += element("time", time);
    body += element("longtime", release_date + " " + time + ":00");
    body += element("event", entry.event);
    body += element("importance", entry.importance);
    body += element("before", entry.before);
    body += element("after", entry.after);
    // The actual value appears only once the release time is at or before now; until then the
    // element is present but empty.
    body += element("true", times[i] <= beijing_now ? entry.actual : "");
    body += "</Calendar>\n";
  }
  for (const auto& f : data.finance) {
    body += "<FinceEvent>";
    body += element("date", date);
    body += element("time", f.time);
    body += element("address", f.address);
    body += element("currency", f.currency);
    body += element("event", f.event);
    body += "</FinceEvent>\n";
  }
  body += "</Reflash>\n";
  return gbk_document(body);
}

std::string build_calendar_page(const DemoData& data, const CalendarAnchor& anchor,
                                std::int64_t beijing_now) {
  const auto times = release_times(data, anchor, beijing_now);
  std::string page =
      "<html><head><meta http-equiv=Content-Type content='text/html; charset=gb2312'><title>财经日历 " +
      beijing_date_text(beijing_now) +
      "</title></head><body><table border=1><tr><th>时间</th><th>事件</th><th>重要性</th><th>前值</th><th>预测</th>"
      "<th>公布</th></tr>\n";
  // Rows follow the same release times as the XML file, so both views agree on which actual values
  // are shown.
  for (std::size_t i = 0; i < data.calendar.size(); ++i) {
    const auto& e = data.calendar[i];
    page += "<tr><td>" + beijing_hhmm_text(times[i]) + "</td><td>" + platform::text::escape_xml(e.event) +
            "</td><td>" + platform::text::escape_xml(e.importance) + "</td><td>" +
            platform::text::escape_xml(e.before) + "</td><td>" + platform::text::escape_xml(e.after) +
            "</td><td>" + (times[i] <= beijing_now ? platform::text::escape_xml(e.actual) : "") +
            "</td></tr>\n";
  }
  page += "</table></body></html>\n";
  // The page is assembled in UTF-8 and converted whole, which matches the gb2312 charset it
  // declares.
  return platform::text::utf8_to_gbk(page);
}

}  // namespace tools::demo_web
