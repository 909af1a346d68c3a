#pragma once
// The three outside news feeds (and the maker's own feed) as RSS 2.0,
// UTF-8. Each feed gains a new item every `period` seconds of the clock.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/demo-web/demo_data.h"

namespace tools::demo_web {

struct FeedKind {
  std::string_view name;         // also the folder of the item links
  std::string_view title;        // channel title
  std::int64_t period;           // seconds between new items
  int count;                     // items in the feed
};

inline constexpr FeedKind analysis_feed{"analysis", "汇市分析", 420, 8};
inline constexpr FeedKind news_feed{"fxnews", "外汇资讯", 240, 10};
inline constexpr FeedKind views_feed{"views", "外汇观点", 300, 20};
inline constexpr FeedKind site_feed{"site", "Tolvane快讯", 180, 10};

// Links point at http://HOST/article/KIND/SLOT.html.
std::string build_rss_feed(const FeedKind& kind, const std::vector<NewsText>& pool, std::int64_t beijing_now,
                           std::string_view host);

}  // namespace tools::demo_web
