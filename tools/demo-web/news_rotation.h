#pragma once
// A deterministic news stream made from a small pool of texts: every period
// of the clock a new item comes in front. Item k of the stream shown at time
// t is pool[(slot - k) mod n] with slot = floor(t / period); it "appeared"
// at slot_start. Two servers at the same time show the same stream.

#include <cstdint>
#include <vector>

#include "tools/demo-web/demo_data.h"

namespace tools::demo_web {

struct RotatedItem {
  const NewsText* text;
  std::int64_t slot;        // sequence number, unique per item of the stream
  std::int64_t slot_start;  // Beijing seconds at which the item appeared
};

// The newest `count` items at beijing_now, newest first.
std::vector<RotatedItem> rotate_news(const std::vector<NewsText>& pool, std::int64_t period_seconds,
                                     std::int64_t beijing_now, int count);

}  // namespace tools::demo_web
