#include "tools/demo-web/quote_book.h"

#include <algorithm>
#include <cstdlib>

#include "platform/time/beijing_clock.h"

namespace tools::demo_web {

QuoteBook::QuoteBook(const std::vector<SymbolLevel>& levels, std::uint32_t seed) : levels_(levels), rng_(seed) {
  for (const auto& level : levels_) {
    Quote q;
    q.symbol = level.symbol;
    q.decimals = level.decimals;
    q.bid = level.points;
    quotes_.push_back(q);
  }
}

void QuoteBook::start_day(std::int64_t day) {
  day_ = day;
  for (std::size_t i = 0; i < quotes_.size(); ++i) {
    auto& q = quotes_[i];
    // The day opens with a range of 0.2 % to 0.6 % of the level around the bid.
    const std::int64_t unit = std::max<std::int64_t>(1, levels_[i].points / 1000);
    std::uniform_int_distribution<std::int64_t> span(unit, 3 * unit);
    q.high = q.bid + span(rng_);
    q.low = q.bid - span(rng_);
  }
}

void QuoteBook::advance(std::int64_t beijing_now) {
  const std::int64_t day = platform::time::beijing_day_start(beijing_now);
  for (std::size_t i = 0; i < quotes_.size(); ++i) {
    auto& q = quotes_[i];
    const std::int64_t level = levels_[i].points;
    // A step of about 0.005 % of the level, at least one point.
    const std::int64_t size = std::max<std::int64_t>(1, level / 20000);
    std::uniform_int_distribution<std::int64_t> step_dist(1, 3 * size);
    std::int64_t step = step_dist(rng_);
    // Falling is likelier the further the bid stands above its level, so the
    // walk stays within a few percent of it.
    const double drift = static_cast<double>(q.bid - level) / static_cast<double>(level) * 25.0;
    const double p_down = std::clamp(0.5 + drift, 0.1, 0.9);
    if (std::bernoulli_distribution(p_down)(rng_)) step = -step;
    q.bid = std::max<std::int64_t>(1, q.bid + step);
    q.direction = step > 0 ? 1 : -1;
  }
  if (day != day_) start_day(day);
  for (auto& q : quotes_) {
    q.high = std::max(q.high, q.bid);
    q.low = std::min(q.low, q.bid);
  }
}

std::string format_points(std::int64_t points, int decimals) {
  const std::string digits = std::to_string(points < 0 ? -points : points);
  const auto places = static_cast<std::size_t>(std::max(decimals, 0));
  std::string out;
  if (points < 0) out += '-';
  if (places == 0) return out + digits;
  const std::size_t whole = digits.size() > places ? digits.size() - places : 0;
  out.append(whole == 0 ? std::string_view("0") : std::string_view(digits).substr(0, whole));
  out += '.';
  if (digits.size() < places) out.append(places - digits.size(), '0');
  out.append(std::string_view(digits).substr(whole));
  return out;
}

}  // namespace tools::demo_web
