#pragma once
// Reader of the delayed-quote file temp/newsquote.xml: root Reflash with up
// to 10 News elements (Time, Title, NewsContent, Link, New) and up to 18 Rate
// elements (Symbol, Bid, High, Low, Direction) in SymbolList order.

#include <filesystem>

#include "client/formats/xml_walk.h"
#include "client/market/flash_news_item.h"
#include "client/market/rate_table.h"

namespace tolvane::market {

// What the flash-news pass found.
struct FlashNewsPass {
  bool ran = false;       // the walk ran (file, node and children present)
  bool has_new = false;   // set FlashNewsHasNew
  int balloon_count = 0;  // FlashBalloonCount when has_new
};

// Fills items 0 to 9. A New text that is not a number keeps the item's New.
// The pass looks at items 0 to 2 only when the list was shown before
// (flash_news_shown): the last new one among them gives the balloon count.
FlashNewsPass ReadFlashNews(const std::filesystem::path& file, FlashNewsItems& items, bool flash_news_shown);

// Fills rate records 0 to 17 from the Rate elements; true when the walk ran,
// so the board update after it is due. A Direction that is not a number
// keeps the record's value; a number other than 1 or -1 is stored as 0.
bool ReadRateRecords(const std::filesystem::path& file, RateTable& rates);

// The same on a file loaded once for both reads of a tick.
FlashNewsPass ReadFlashNews(const platform::xml::Document& document, FlashNewsItems& items, bool flash_news_shown);
bool ReadRateRecords(const platform::xml::Document& document, RateTable& rates);

// The visitors, for callers that hold the document already.
class FlashNewsVisitor : public ElementVisitor {
 public:
  FlashNewsVisitor(FlashNewsItems& items, bool flash_news_shown) : items_(items), shown_(flash_news_shown) {}
  void OnChild(int index, const XmlChild& child) override;
  void AfterWalk(int visited) override;
  const FlashNewsPass& pass() const { return pass_; }

 private:
  FlashNewsItems& items_;
  bool shown_;
  FlashNewsPass pass_;
};

class RateVisitor : public ElementVisitor {
 public:
  explicit RateVisitor(RateTable& rates) : rates_(rates) {}
  void OnChild(int index, const XmlChild& child) override;

 private:
  RateTable& rates_;
};

}  // namespace tolvane::market
