#pragma once
// The delayed-quote file: root Reflash with the flash-news items (News) and
// then the 18 quotes (Rate) in the rate table's order, GBK.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/demo-web/demo_data.h"
#include "tools/demo-web/quote_book.h"

namespace tools::demo_web {

// A new flash item comes every flash_news_period seconds; it carries New 1
// during the first flash_news_new_window seconds, which the client's
// one-minute fetch meets once.
inline constexpr std::int64_t flash_news_period = 180;
inline constexpr std::int64_t flash_news_new_window = 60;
inline constexpr int flash_news_count = 10;

// Links point at http://HOST/article/flash/SLOT.html.
std::string build_quote_file(const std::vector<NewsText>& flash_pool, const std::vector<Quote>& quotes,
                             std::int64_t beijing_now, std::string_view host);

}  // namespace tools::demo_web
