#pragma once
// The moving quotes of the 18 trading symbols. Every call of advance() moves
// each bid by a few points (never zero) in a random walk that is pulled back
// towards the symbol's level, and keeps the day's high and low; a new
// Beijing day starts a new range. Prices are whole numbers of points (units
// of the last decimal) so that formatting never rounds.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tools/demo-web/demo_data.h"

namespace tools::demo_web {

struct Quote {
  std::string symbol;
  int decimals = 0;
  std::int64_t bid = 0, high = 0, low = 0;  // points
  int direction = 1;                        // 1 rising, -1 falling
};

class QuoteBook {
 public:
  QuoteBook(const std::vector<SymbolLevel>& levels, std::uint32_t seed);

  // Moves every quote one step; beijing_now decides the day of the range.
  void advance(std::int64_t beijing_now);

  const std::vector<Quote>& quotes() const { return quotes_; }

 private:
  void start_day(std::int64_t day);

  std::vector<SymbolLevel> levels_;
  std::vector<Quote> quotes_;
  std::mt19937 rng_;
  std::int64_t day_ = -1;
};

// "1.08652" from 108652 points and 5 decimals.
std::string format_points(std::int64_t points, int decimals);

}  // namespace tools::demo_web
