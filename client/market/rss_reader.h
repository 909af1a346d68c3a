#pragma once
// Reader of the three RSS feeds (the first items of //channel//item):
//
//   mode 0  temp/headnews.xml  analysis feed        items 0-3  -> Head 0-3
//   mode 10 temp/Fxnews.xml    foreign-exchange news items 0-6  -> Head 4-10
//   mode 3  temp/newnews.xml   market views          items 0-19 -> Views 0-19
//
// A slot has changed when the pubDate that arrives differs, as text, from
// its previousPubDate, which then takes the new text; every slot starts
// empty, so the first load changes every slot the feed fills. Slots a feed
// does not reach keep their texts. Byte measures are GBK bytes and every cut
// falls on a character boundary.
//
// Mode 0: a change sets HeadNewsChanged; a change of item 0 also sets
//   FirstHeadItemNew and counts one balloon. A description longer than 240
//   bytes keeps its shortest whole-character prefix of at least 240 bytes
//   (240 or 241); then its first "<br>" is removed.
// Mode 10: no description. A change sets HeadNewsChanged; a change of item 0
//   first keeps the slot's older pubDate as LastFirstFxPubDate. After the
//   walk, when HeadNewsChanged is set (by either read of the dispatch), one
//   balloon is counted for each of Head 4, 5, ... until the first whose
//   pubDate equals LastFirstFxPubDate.
// Mode 3: a change sets NewNewsChanged and shortens the stored pubDate to the
//   five bytes around its first ":" (the hours and minutes of an RFC 822
//   date); an unchanged slot stores the whole text. The description's first
//   130 bytes are replaced by four "&nbsp;".

#include <filesystem>
#include <string>
#include <string_view>

#include "client/formats/xml_walk.h"
#include "client/market/news_item.h"

namespace tolvane::market {

class FeedVisitor : public ElementVisitor {
 public:
  // mode is kModeHeadNews, kModeFxNews or kModeNewNews.
  FeedVisitor(const ReaderMode& mode, NewsFeedState& state) : mode_(mode.number), state_(state) {}
  void OnChild(int index, const XmlChild& child) override;
  void AfterWalk(int visited) override;

 private:
  NewsItem* Slot(int index);
  void OnPubDate(int index, NewsItem& item, std::string_view text);

  int mode_;
  NewsFeedState& state_;
};

// Reads the feed file with its mode; a mode that is not a feed reads nothing.
WalkResult ReadFeed(const std::filesystem::path& file, const ReaderMode& mode, NewsFeedState& state);
WalkResult ReadFeedDocument(const platform::xml::Document& document, const ReaderMode& mode,
                            NewsFeedState& state);

// The cuts, for the readers' tests.
std::string CutHeadDescription(std::string_view description);
std::string ShortViewsPubDate(std::string_view pub_date);
std::string ViewsDescription(std::string_view description);

}  // namespace tolvane::market
