// Eleven head-news items of feed-like length, as the benchmarks of the
// head-news page fill it.
#pragma once

#include <string>

#include "client/market/news_item.h"

namespace bench {

inline tolvane::market::HeadItems head_news_sample() {
  tolvane::market::HeadItems head;
  for (std::size_t i = 0; i < head.size(); ++i) {
    head[i].title = "美元指数走弱 欧元兑美元升至一周高位 第" + std::to_string(i + 1) + "条";
    head[i].link = "https://news.example/article/" + std::to_string(i) + ".html";
    head[i].description =
        "市场等待本周公布的非农就业数据，交易员削减对美联储加息的押注，黄金守稳2350美元上方。";
  }
  return head;
}

}  // namespace bench
