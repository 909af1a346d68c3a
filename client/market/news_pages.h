#pragma once
// The two local news pages, as the GBK bytes of their files: fixed templates
// (no line breaks) filled with the feeds' items.
//
//   info/headnews.html  Head 0-3 as title, link and description, Head 4 as
//                       the headline, Head 5-10 as links with their titles
//   info/fastnews.html  Views 0-3 as links with pubDate and title, scrolled
//                       by the page's Marquee script
//
// Every item text is escaped for HTML (& < > " and ' become entities), and a
// character GBK cannot hold becomes a numeric character reference. A link
// enters an href only when it is an http or https address (the check every
// opened link passes); otherwise the href is empty and the item's text
// stays.

#include <string>
#include <string_view>

#include "client/market/news_item.h"

namespace tolvane::market {

inline constexpr std::string_view kHeadNewsPage = "info/headnews.html";
inline constexpr std::string_view kFastNewsPage = "info/fastnews.html";

std::string HeadNewsPageBytes(const HeadItems& head);
std::string FastNewsPageBytes(const ViewItems& views);

// A UTF-8 text escaped for HTML, as GBK bytes.
std::string HtmlTextAsGbk(std::string_view utf8);

}  // namespace tolvane::market
