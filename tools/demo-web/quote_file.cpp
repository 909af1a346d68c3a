/*
 * Assembles the delayed-quote document as UTF-8 text, then converts it to GBK. The rotated flash
 * items come first, newest first, then one Rate per quote in the order the quotes are given.
 */
#include "tools/demo-web/quote_file.h"

#include "tools/demo-web/news_rotation.h"
#include "tools/demo-web/xml_text.h"

namespace tools::demo_web {

std::string build_quote_file(const std::vector<NewsText>& flash_pool, const std::vector<Quote>& quotes,
                             std::int64_t beijing_now, std::string_view host) {
  std::string body = "<Reflash>\n";
  for (const auto& item : rotate_news(flash_pool, flash_news_period, beijing_now, flash_news_count)) {
    // An item counts as new during the first 60 seconds after its slot start. With slot_start 540,
    // times 540 to 599 give New 1, and 600 gives 0.
    const bool is_new = beijing_now - item.slot_start < flash_news_new_window;
    body += "<News>";
    body += element("Time", beijing_hhmm_text(item.slot_start));
    body += element("Title", item.text->title);
    body += element("NewsContent", item.text->body);
    // The slot number makes each flash link unique. The host is the one passed in.
    body += element("Link", "http://" + std::string(host) + "/article/flash/" + std::to_string(item.slot) + ".html");
    body += element("New", is_new ? "1" : "0");
    body += "</News>\n";
  }
  for (const auto& q : quotes) {
    body += "<Rate>";
    body += element("Symbol", q.symbol);
    body += element("Bid", format_points(q.bid, q.decimals));
    body += element("High", format_points(q.high, q.decimals));
    body += element("Low", format_points(q.low, q.decimals));
    body += element("Direction", q.direction > 0 ? "1" : "-1");
    body += "</Rate>\n";
  }
  body += "</Reflash>\n";
  return gbk_document(body);
}

}  // namespace tools::demo_web
