#pragma once
// The simulator's Market Watch rows: symbol, bid, ask, high, low, shown as
// texts with the symbol's number of decimals. Prices move by a few points at
// each step; high and low follow the bid.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace terminal_sim {

struct QuoteRow {
  std::string symbol;
  int digits = 5;
  double bid = 0;
  double ask = 0;
  double high = 0;
  double low = 0;
  // Texts as given in a rows file; used until the row first moves.
  std::vector<std::string> given;
};

class QuoteTable {
 public:
  static constexpr int kColumns = 5;  // symbol, bid, ask, high, low

  static QuoteTable built_in();
  // One row per line: symbol bid ask high low (blanks or commas between);
  // empty lines and lines starting with '#' are skipped. nullopt with the
  // reason (file and line) when the file can't be read or a line is bad.
  static std::optional<QuoteTable> from_file(const std::string& path, std::string* error);

  void keep_first(std::size_t rows);
  // Row `row` (the row count appends one) shows the five texts until it
  // next moves; false for a row beyond that or not five texts.
  bool set_row(int row, const std::vector<std::string>& cells);
  int row_count() const { return static_cast<int>(rows_.size()); }
  // "" outside the table.
  std::string cell(int row, int column) const;
  // Moves every price by up to three points either way.
  void step(std::mt19937& random);

  const std::vector<QuoteRow>& rows() const { return rows_; }

 private:
  std::vector<QuoteRow> rows_;
};

std::string format_price(double value, int digits);

}  // namespace terminal_sim
