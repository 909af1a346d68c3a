/*
 * Holds the simulated terminal's quote rows and their text cells. Rows come from a built-in seed
 * list or from a rows file. A row from the file or from set_row shows its given texts unchanged
 * until step moves its prices; after that, cells are formatted from the numbers with the row's
 * digits. step moves each bid at random, keeps the spread, and widens high and low as needed.
 */
#include "tools/terminal-sim/quote_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/text/number_parse.h"

namespace terminal_sim {

namespace {

// A row of five given texts; a price that is no number counts as 0 until
// the row first moves.
QuoteRow given_row(const std::vector<std::string>& cells) {
  QuoteRow r;
  r.symbol = cells[0];
  double* values[] = {&r.bid, &r.ask, &r.high, &r.low};
  for (std::size_t i = 0; i < 4; ++i) {
    auto v = platform::text::parse_double(cells[i + 1]);
    *values[i] = v.ok ? v.value : 0.0;
  }
  // The row's digits come from the decimals in the bid text: "1.08452" gives 5 and "150" gives 0.
  auto dot = cells[1].find('.');
  r.digits = dot == std::string::npos ? 0 : static_cast<int>(cells[1].size() - dot - 1);
  // Keeping the texts lets cell return them exactly as written until the first step.
  r.given = cells;
  return r;
}

}  // namespace

std::string format_price(double value, int digits) {
  char buf[64];
  // %.*f rounds to the given number of decimals: 1.084521 with 5 gives "1.08452".
  std::snprintf(buf, sizeof buf, "%.*f", digits, value);
  return buf;
}

QuoteTable QuoteTable::built_in() {
  struct Seed {
    const char* symbol;
    int digits;
    double bid;
    int spread_points;
  };
  static const Seed seeds[] = {
      {"EURUSD", 5, 1.08452, 12}, {"GBPUSD", 5, 1.26731, 18}, {"USDJPY", 3, 149.832, 14},
      {"USDCHF", 5, 0.88214, 17}, {"AUDUSD", 5, 0.65873, 13}, {"USDCAD", 5, 1.35642, 19},
      {"EURJPY", 3, 162.487, 21}, {"XAUUSD", 2, 2034.56, 35}, {"NZDUSD", 5, 0.61248, 20},
      {"EURGBP", 5, 0.85571, 16}, {"GBPJPY", 3, 189.876, 28},
  };
  QuoteTable t;
  for (const Seed& s : seeds) {
    QuoteRow r;
    r.symbol = s.symbol;
    r.digits = s.digits;
    r.bid = s.bid;
    // Spread, high and low are counted in points of 10^-digits. For EURUSD, ask = 1.08452 + 12 ×
    // 0.00001 = 1.08464, high = 1.08509 and low = 1.08409.
    r.ask = s.bid + s.spread_points * std::pow(10.0, -s.digits);
    r.high = s.bid + 57 * std::pow(10.0, -s.digits);
    r.low = s.bid - 43 * std::pow(10.0, -s.digits);
    t.rows_.push_back(r);
  }
  return t;
}

std::optional<QuoteTable> QuoteTable::from_file(const std::string& path, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = "cannot read rows file " + path;
    return std::nullopt;
  }
  QuoteTable t;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Commas count as blanks, so both comma-separated and space-separated lines parse.
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(line);
    std::vector<std::string> cells;
    for (std::string f; fields >> f;) cells.push_back(f);
    // Each cell from >> holds at least one character, so cells[0][0] is in range; lines whose
    // first word starts with # are skipped.
    if (cells.empty() || cells[0][0] == '#') continue;
    if (cells.size() != kColumns) {
      if (error) *error = path + ":" + std::to_string(number) + ": expected symbol bid ask high low";
      return std::nullopt;
    }
    // Every price must parse whole here. set_row makes no such check, so its unparsable prices
    // become 0.
    for (int i = 1; i < kColumns; ++i) {
      auto v = platform::text::parse_double(cells[i]);
      if (!v.ok || v.used != cells[i].size()) {
        if (error) *error = path + ":" + std::to_string(number) + ": bad price " + cells[i];
        return std::nullopt;
      }
    }
    t.rows_.push_back(given_row(cells));
  }
  return t;
}

void QuoteTable::keep_first(std::size_t rows) {
  // Never grows the table; a count at or above the size keeps every row.
  if (rows < rows_.size()) rows_.resize(rows);
}

bool QuoteTable::set_row(int row, const std::vector<std::string>& cells) {
  // row may equal row_count() to append one row; any row beyond that fails.
  if (row < 0 || row > row_count() || cells.size() != kColumns) return false;
  QuoteRow r = given_row(cells);
  if (row == row_count()) {
    rows_.push_back(std::move(r));
  } else {
    rows_[static_cast<std::size_t>(row)] = std::move(r);
  }
  return true;
}

std::string QuoteTable::cell(int row, int column) const {
  if (row < 0 || row >= row_count() || column < 0 || column >= kColumns) return {};
  const QuoteRow& r = rows_[static_cast<std::size_t>(row)];
  // Given texts take priority until step clears them.
  if (!r.given.empty()) return r.given[static_cast<std::size_t>(column)];
  switch (column) {
    case 0: return r.symbol;
    case 1: return format_price(r.bid, r.digits);
    case 2: return format_price(r.ask, r.digits);
    case 3: return format_price(r.high, r.digits);
    default: return format_price(r.low, r.digits);
  }
}

void QuoteTable::step(std::mt19937& random) {
  std::uniform_int_distribution<int> move(-3, 3);
  for (QuoteRow& r : rows_) {
    double point = std::pow(10.0, -r.digits);
    double spread = r.ask - r.bid;
    // The bid moves by -3..3 points and is kept at one point or more. Bid 1.08452 with a draw of
    // -2 gives 1.08450.
    r.bid = std::max(point, r.bid + move(random) * point);
    r.ask = r.bid + spread;
    r.high = std::max(r.high, r.bid);
    r.low = std::min(r.low, r.bid);
    // Clearing the given texts makes cell format the numbers from now on.
    r.given.clear();
  }
}

}  // namespace terminal_sim
