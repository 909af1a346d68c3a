/*
 * Maps the clock to a slot number and fills the newest `count` slots with pool texts picked by
 * slot modulo pool size. The stream therefore depends only on the time and the pool.
 */
#include "tools/demo-web/news_rotation.h"

#include <stdexcept>

namespace tools::demo_web {
namespace {

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // Rounds toward minus infinity: floor_div(-7, 3) gives -3, where plain division gives -2.
  if (a % b != 0 && (a < 0) != (b < 0)) --q;
  return q;
}

}  // namespace

std::vector<RotatedItem> rotate_news(const std::vector<NewsText>& pool, std::int64_t period_seconds,
                                     std::int64_t beijing_now, int count) {
  if (pool.empty() || period_seconds <= 0) throw std::invalid_argument("rotate_news: empty pool or bad period");
  const auto n = static_cast<std::int64_t>(pool.size());
  const std::int64_t slot = floor_div(beijing_now, period_seconds);
  std::vector<RotatedItem> items;
  for (int k = 0; k < count; ++k) {
    const std::int64_t s = slot - k;
    // Keeps the index in 0..n-1 for negative slots: s = -1 with n = 4 gives ((-1 % 4) + 4) % 4 =
    // 3.
    const auto index = static_cast<std::size_t>(((s % n) + n) % n);
    items.push_back({&pool[index], s, s * period_seconds});
  }
  return items;
}

}  // namespace tools::demo_web
