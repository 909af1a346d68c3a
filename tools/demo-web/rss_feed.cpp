/*
 * Renders one RSS 2.0 channel from a feed kind and a pool. The items come from rotate_news, so the
 * feed changes only when a new slot begins. Unlike the GBK files, the text stays UTF-8.
 */
#include "tools/demo-web/rss_feed.h"

#include "tools/demo-web/news_rotation.h"
#include "tools/demo-web/xml_text.h"

namespace tools::demo_web {

std::string build_rss_feed(const FeedKind& kind, const std::vector<NewsText>& pool, std::int64_t beijing_now,
                           std::string_view host) {
  const std::string base = "http://" + std::string(host);
  std::string doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rss version=\"2.0\">\n<channel>\n";
  doc += element("title", kind.title);
  doc += element("link", base + "/");
  doc += element("description", kind.title);
  doc += element("language", "zh-cn");
  const auto items = rotate_news(pool, kind.period, beijing_now, kind.count);
  // rotate_news returns the newest item first, so lastBuildDate is the moment the newest item
  // appeared.
  doc += element("lastBuildDate", beijing_rfc822_text(items.front().slot_start));
  doc += "\n";
  for (const auto& item : items) {
    doc += "<item>";
    doc += element("title", item.text->title);
    // The link and guid depend only on the feed name and slot. A later fetch therefore gives an
    // item it has already shown the same guid.
    const std::string link = base + "/article/" + std::string(kind.name) + "/" + std::to_string(item.slot) + ".html";
    doc += element("link", link);
    doc += element("description", item.text->body);
    doc += element("pubDate", beijing_rfc822_text(item.slot_start));
    doc += element("guid", link);
    doc += "</item>\n";
  }
  doc += "</channel>\n</rss>\n";
  return doc;
}

}  // namespace tools::demo_web
