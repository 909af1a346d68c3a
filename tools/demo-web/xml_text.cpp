/*
 * Text helpers for the generated documents. element wraps escaped text in a tag, and gbk_document
 * prefixes the declaration and converts the whole document to GBK. The date helpers format Beijing
 * broken-down time, and link_host picks the host put into links.
 */
#include "tools/demo-web/xml_text.h"

#include <cstdio>

#include "platform/text/gbk.h"
#include "platform/time/beijing_clock.h"

namespace tools::demo_web {

std::string gbk_document(std::string_view utf8_body) {
  // The declaration is prepended before the conversion, so one conversion covers both it and the
  // body.
  std::string doc(gbk_declaration);
  doc += utf8_body;
  return platform::text::utf8_to_gbk(doc);
}

std::string element(std::string_view name, std::string_view text) {
  std::string out = "<";
  out += name;
  out += '>';
  // Only the text is escaped; the name is written as given.
  out += platform::text::escape_xml(text);
  out += "</";
  out += name;
  out += '>';
  return out;
}

std::string beijing_date_text(std::int64_t s) {
  const auto t = platform::time::beijing_broken_down(s);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buf;
}

std::string beijing_hhmm_text(std::int64_t s) {
  const auto t = platform::time::beijing_broken_down(s);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", t.hour, t.minute);
  return buf;
}

std::string beijing_rfc822_text(std::int64_t s) {
  // days is indexed by the weekday with 0 as Sunday, and months by month - 1.
  static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const auto t = platform::time::beijing_broken_down(s);
  char buf[64];
  // The fields are Beijing time, so the zone is always +0800.
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0800", days[t.weekday], t.day,
                months[t.month - 1], t.year, t.hour, t.minute, t.second);
  return buf;
}

std::string link_host(std::string_view host_header, std::string_view fallback) {
  // An empty or longer-than-255 Host header falls back.
  if (host_header.empty() || host_header.size() > 255) return std::string(fallback);
  for (char c : host_header) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
    if (!ok) return std::string(fallback);
  }
  return std::string(host_header);
}

}  // namespace tools::demo_web
