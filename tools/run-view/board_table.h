#pragma once
// The quote board as a person reads it in a terminal: the rows taken from a
// dump of the main window's control tree, laid out as a small table.
//
// A dump line is what the scripted run's "dump" writes after "dump: ": two
// blanks per depth, the control's class, its name ("-" when none), its text
// in double quotes, then visible|hidden and enabled|disabled. The board is
// the list "Rates"; each of its row boxes holds, in order, the name, a spare
// text, the bid, the high, the low and the tile option.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::run_view {

struct DumpedControl {
  int depth = 0;
  std::string kind;  // "TextUI"
  std::string name;  // "-" when the control has none
  std::string text;
  bool visible = false;
};

// One dump line; nothing when it is not one.
std::optional<DumpedControl> ParseDumpedControl(std::string_view line);

struct BoardRow {
  std::string Symbol;
  std::string Bid;
  std::string High;
  std::string Low;
  friend bool operator==(const BoardRow&, const BoardRow&) = default;
};

enum class QuoteSource { kDelayed, kLive };

// The shown rows of the board in a dump (lines without "dump: "), top to
// bottom. A hidden row and a row without a symbol are left out; no board in
// the dump gives no rows.
std::vector<BoardRow> BoardFromDump(const std::vector<std::string>& tree);

// A title naming where the quotes come from, a header and one line per row,
// the columns aligned for a terminal (a Chinese character takes two columns).
std::vector<std::string> FormatBoard(const std::vector<BoardRow>& rows, QuoteSource source);

// Terminal columns a UTF-8 text takes.
std::size_t DisplayWidth(std::string_view utf8);

}  // namespace tolvane::run_view
