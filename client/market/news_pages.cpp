/*
 * Produces the two news pages as GBK bytes: the head-news page from the eleven head items, and the
 * fast-news page from the first four view items. PageText appends fixed template text and item
 * text in turn. Item text is HTML-escaped and then converted with utf8_to_gbk_with_references, and
 * a link goes in only when is_web_link accepts it.
 */
#include "client/market/news_pages.h"

#include "platform/text/gbk.h"
#include "platform/text/link_check.h"
#include "platform/text/xml_escape.h"

namespace tolvane::market {

namespace {

// The template declares a gb2312 charset, which matches the GBK bytes PageText produces, and holds
// a script that cancels the context menu and mouse buttons 2 and 3.
constexpr std::string_view kHeadStart =
    "<html><meta http-equiv=Content-Type content='text/html; charset=gb2312'><head><link "
    "href='headnews_new.css' "
    "rel='stylesheet' type='text/css' /><title>外汇知名网址导航</title><script type='text/javascript' "
    "src='headnews.js'></script></head><body scroll='no'><script language='JavaScript'>if "
    "(window.Event)document.captureEvents(Event.MOUSEUP);function nocontextmenu(){event.cancelBubble = true "
    ";event.returnValue = false;return false;}function norightclick(e){if (window.Event){if (e.which == 2 || "
    "e.which == 3)return false; }else if (event.button == 2 || event.button == 3){ event.cancelBubble = "
    "true;event.returnValue = false; return false; }}document.oncontextmenu = "
    "nocontextmenu;document.onmousedown = norightclick;</script><div  class=headnews><div "
    "id=headnews><ol><li "
    "class=active>1</li><li>2</li><li>3</li><li>4</li></ol><ul><li><div class=headtitle><strong>";
constexpr std::string_view kHeadDesc = "</strong></div><div class=headdesc><a href='";
constexpr std::string_view kLinkEnd = "' target=_blank>";
constexpr std::string_view kHeadNext = "...</a></div></li><li><div class=headtitle><strong>";
constexpr std::string_view kHeadLast =
    "...</a></div></li></ul></div><div class=headtrade><div class=tradetitle><div class=logoimg><img "
    "src='images/CacheBg.gif' border='0'></div><strong><a href='";
constexpr std::string_view kHeadline = "</a></strong></div><div class=tradecontent><li>·<a href='";
constexpr std::string_view kFxNext = "<span style='color:#c15b00'>—外汇资讯</span></a></li><li>·<a href='";
constexpr std::string_view kFxLast =
    "<span style='color:#c15b00'>—外汇资讯</span></a></li></div></div></div></body></html>";

constexpr std::string_view kFastStart =
    "<HTML><HEAD><link href='fastnews.css' rel='stylesheet' type='text/css' /><script src='MSClass.js' "
    "type='text/javascript'></script></HEAD><body scroll='no'><div class=list_top><div id='hottitle' "
    "class=hot><ul id='ulid'><li><a href='";
constexpr std::string_view kFastNext = "</a></li><li><a href='";
constexpr std::string_view kFastLast =
    "</a></li></ul></div></div><SCRIPT "
    "language=javascript>new Marquee(['hottitle','ulid'],2,0,650,24,30,0,0);</SCRIPT></body></html>";

class PageText {
 public:
  PageText() = default;
  // Template text: all of it has a GBK form.
  void Fixed(std::string_view utf8) { bytes_ += platform::text::utf8_to_gbk(utf8); }
  void Text(std::string_view utf8) { bytes_ += HtmlTextAsGbk(utf8); }
  void Link(std::string_view link) {
    // A link that is_web_link rejects adds nothing, which leaves an empty href between the fixed
    // parts.
    if (platform::text::is_web_link(link)) Text(link);
  }
  // Moves the bytes out, so each builder serves one page.
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

}  // namespace

std::string HtmlTextAsGbk(std::string_view utf8) {
  return platform::text::utf8_to_gbk_with_references(platform::text::escape_html(utf8));
}

std::string HeadNewsPageBytes(const HeadItems& head) {
  PageText page;
  page.Fixed(kHeadStart);
  // Items 0 to 3 each give a title and a linked description; after item 3 the separator is
  // kHeadLast, which closes the slide list and opens the trade box.
  for (std::size_t k = 0; k < kFirstFxItem; ++k) {
    page.Text(head[k].title);
    page.Fixed(kHeadDesc);
    page.Link(head[k].link);
    page.Fixed(kLinkEnd);
    page.Text(head[k].description);
    page.Fixed(k + 1 < kFirstFxItem ? kHeadNext : kHeadLast);
  }
  // Item kFirstFxItem becomes the box's headline link; items 5 to 10 follow as list entries joined
  // by kFxNext, and kFxLast closes the page after item 10.
  page.Link(head[kFirstFxItem].link);
  page.Fixed(kLinkEnd);
  page.Text(head[kFirstFxItem].title);
  page.Fixed(kHeadline);
  for (std::size_t k = kFirstFxItem + 1; k < kHeadItemCount; ++k) {
    page.Link(head[k].link);
    page.Fixed(kLinkEnd);
    page.Text(head[k].title);
    page.Fixed(k + 1 < kHeadItemCount ? kFxNext : kFxLast);
  }
  return page.Take();
}

std::string FastNewsPageBytes(const ViewItems& views) {
  constexpr std::size_t kShown = 4;
  PageText page;
  page.Fixed(kFastStart);
  for (std::size_t k = 0; k < kShown; ++k) {
    page.Link(views[k].link);
    page.Fixed(kLinkEnd);
    // The publication date and the title are escaped separately and joined with nothing between
    // them inside one link.
    page.Text(views[k].pubDate);
    page.Text(views[k].title);
    page.Fixed(k + 1 < kShown ? kFastNext : kFastLast);
  }
  return page.Take();
}

}  // namespace tolvane::market
