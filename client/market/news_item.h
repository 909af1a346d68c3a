#pragma once
// The news items of the RSS feeds, kept by the main window: HeadItems 0 to 3
// from the analysis feed and 4 to 10 from the foreign-exchange news feed,
// ViewItems 0 to 19 from the market-views feed. The feed reader fills them,
// the news pages and the news balloons read them.

#include <array>
#include <cstddef>
#include <string>

namespace tolvane::market {

struct NewsItem {
  std::string title;
  std::string link;
  std::string description;
  std::string previousPubDate;  // the pubDate after the last load that changed the slot
  std::string pubDate;
};

inline constexpr std::size_t kHeadItemCount = 11;
inline constexpr std::size_t kFirstFxItem = 4;
inline constexpr std::size_t kViewItemCount = 20;

using HeadItems = std::array<NewsItem, kHeadItemCount>;
using ViewItems = std::array<NewsItem, kViewItemCount>;

// What the feed reads of one dispatch found; the dispatcher clears the flags
// and the count before the reads. LastFirstFxPubDate lasts from load to load.
struct NewsFeedState {
  HeadItems Head{};
  ViewItems Views{};
  bool HeadNewsChanged = false;
  bool FirstHeadItemNew = false;
  int NewsBalloonCount = 0;
  bool NewNewsChanged = false;
  std::string LastFirstFxPubDate;
};

}  // namespace tolvane::market
