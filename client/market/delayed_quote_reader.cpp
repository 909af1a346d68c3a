/*
 * Visitors fill the flash-news items and the rate records in place, with one call for each child
 * of each indexed element. The free functions run a walk in the flash-news or rate mode, over a
 * file or over a document that is already loaded. Only the flash-news visitor reports back beyond
 * the walk: its AfterWalk sums up the first three items into the returned pass.
 */
#include "client/market/delayed_quote_reader.h"

#include "client/market/number_text.h"

namespace tolvane::market {

void FlashNewsVisitor::OnChild(int index, const XmlChild& child) {
  // Indexes beyond the array are dropped, so extra elements in the file change nothing; unknown
  // child names are ignored too.
  if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return;
  FlashNewsItem& item = items_[static_cast<std::size_t>(index)];
  if (child.name == "Time") {
    item.Time = child.text;
  } else if (child.name == "Title") {
    item.Title = child.text;
  } else if (child.name == "NewsContent") {
    item.NewsContent = child.text;
  } else if (child.name == "Link") {
    item.Link = child.text;
  } else if (child.name == "New") {
    if (auto n = ReadInt(child.text)) item.New = *n;
  }
}

void FlashNewsVisitor::AfterWalk(int /*visited*/) {
  pass_.ran = true;
  // With shown_ true, the loop leaves the count at one past the highest new item: New set on items
  // 0 and 2 gives 3. With shown_ false, nothing but ran is set.
  for (int k = 0; k < 3; ++k) {
    if (items_[static_cast<std::size_t>(k)].New != 0 && shown_) {
      pass_.has_new = true;
      pass_.balloon_count = k + 1;
    }
  }
}

void RateVisitor::OnChild(int index, const XmlChild& child) {
  if (index < 0 || static_cast<std::size_t>(index) >= rates_.size()) return;
  RateRecord& record = rates_[static_cast<std::size_t>(index)];
  if (child.name == "Symbol") {
    record.Symbol = child.text;
  } else if (child.name == "Bid") {
    record.Bid = child.text;
  } else if (child.name == "High") {
    record.High = child.text;
  } else if (child.name == "Low") {
    record.Low = child.text;
  } else if (child.name == "Direction") {
    // Direction is kept to 1, -1 or 0: a text of 2 stores 0, and a text that is no number leaves
    // the old value.
    if (auto n = ReadInt(child.text)) record.Direction = (*n == 1 || *n == -1) ? *n : 0;
  }
}

FlashNewsPass ReadFlashNews(const std::filesystem::path& file, FlashNewsItems& items, bool flash_news_shown) {
  FlashNewsVisitor visitor(items, flash_news_shown);
  WalkXmlFile(file, kModeFlashNews, visitor);
  return visitor.pass();
}

bool ReadRateRecords(const std::filesystem::path& file, RateTable& rates) {
  RateVisitor visitor(rates);
  return WalkXmlFile(file, kModeRates, visitor).walked;
}

FlashNewsPass ReadFlashNews(const platform::xml::Document& document, FlashNewsItems& items, bool flash_news_shown) {
  FlashNewsVisitor visitor(items, flash_news_shown);
  WalkXmlDocument(document, kModeFlashNews, visitor);
  return visitor.pass();
}

bool ReadRateRecords(const platform::xml::Document& document, RateTable& rates) {
  RateVisitor visitor(rates);
  return WalkXmlDocument(document, kModeRates, visitor).walked;
}

}  // namespace tolvane::market
