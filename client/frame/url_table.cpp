/*
 * Maps file ids to full addresses built from the host settings, and joins paths to the web server
 * for pages.
 */
#include "client/frame/url_table.h"

namespace tolvane {

UrlTable::UrlTable(const HostSettings& h) : web_server_(h.web_server) {
  const std::string& web = h.web_server;
  // The order is the file-id order: position n is what at(n) answers, so an entry added or moved
  // shifts every later id; ids 4 and 6 give the same newsquote address.
  urls_ = {
      h.analysis_feed + "/rss/analysis.xml",
      h.news_feed + "/xml.aspx?RssType=4",
      web + "/feed",
      h.views_feed + "/rss/whgd.xml",
      web + "/soft/newsquote.xml",
      h.calendar_page + "/indexs/business_calender.asp",
      web + "/soft/newsquote.xml",
      h.news_feed + "/news/rss/news.xml",
      web + "/soft/morvask.xml",
      web + "/soft/index.html",
      web + "/soft/title_fxcmad.html",
      web + "/index.php?m=special&id=2",
      web + "/soft/website.html",
      web + "/soft/setup_ad.html",
      web + "/soft/setup_lfad.html",
      web + "/soft/alertbox.html",
      web + "/soft/right.html",
      web + "/soft/cal.html",
      web + "/soft/calendar.xml",
  };
}

std::optional<std::string> UrlTable::at(long long id) const {
  // Negative or too large ids answer nothing rather than reading outside the array.
  if (id < 0 || id >= kUrlCount) return std::nullopt;
  return urls_[static_cast<std::size_t>(id)];
}

std::string UrlTable::web_page(std::string_view path) const { return web_server_ + std::string(path); }

}  // namespace tolvane
