/*
 * Reads a control-tree dump into quote board rows and lays them out as an aligned text table.
 * ParseDumpedControl turns one line into depth, kind, name, text and visibility. BoardFromDump
 * finds the Rates list, groups its depth+1 children as rows and their depth+2 children as cells,
 * and keeps the visible rows that have a name. FormatBoard sizes each column with DisplayWidth, so
 * wide characters count as two columns.
 */
#include "tools/run-view/board_table.h"

#include <algorithm>
#include <array>

#include "platform/text/utf8.h"

namespace tolvane::run_view {
namespace {

constexpr std::string_view kBoardKind = "ListUI";
constexpr std::string_view kBoardName = "Rates";
// Children of a row box, in their order.
constexpr std::size_t kNameChild = 0, kBidChild = 2, kHighChild = 3, kLowChild = 4, kRowChildren = 5;

// Code-point ranges counted as two terminal columns; every other code point counts as one.
bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
         (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) || (c >= 0x1F900 && c <= 0x1F9FF) ||
         (c >= 0x20000 && c <= 0x3FFFD);
}

// Returns the text up to the first blank and leaves rest after that blank; with no blank the whole
// text is the word and rest becomes empty.
std::string_view TakeWord(std::string_view& rest) {
  const std::size_t blank = rest.find(' ');
  const std::string_view word = rest.substr(0, blank);
  rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
  return word;
}

struct DumpedRow {
  bool visible = false;
  std::vector<DumpedControl> children;
};

}  // namespace

std::optional<DumpedControl> ParseDumpedControl(std::string_view line) {
  DumpedControl c;
  const std::size_t indent = line.find_first_not_of(' ');
  // The indent must be even, at two blanks per depth; an empty or all-blank line is rejected.
  if (indent == std::string_view::npos || indent % 2 != 0) return std::nullopt;
  c.depth = static_cast<int>(indent / 2);
  std::string_view rest = line.substr(indent);
  c.kind = std::string(TakeWord(rest));
  c.name = std::string(TakeWord(rest));
  // The text may hold quotes itself: it runs to the last one.
  const std::size_t close = rest.rfind('"');
  // close == 0 means the opening quote is the only one. For example, `"a"b" visible` gives the
  // text `a"b`.
  if (c.kind.empty() || c.name.empty() || rest.empty() || rest.front() != '"' || close == 0 ||
      close == std::string_view::npos)
    return std::nullopt;
  c.text = std::string(rest.substr(1, close - 1));
  const std::string_view flags = rest.substr(close + 1);
  // Only the first flag word is checked; the enabled|disabled word after it is ignored.
  if (flags.starts_with(" visible")) {
    c.visible = true;
  } else if (!flags.starts_with(" hidden")) {
    return std::nullopt;
  }
  return c;
}

std::vector<BoardRow> BoardFromDump(const std::vector<std::string>& tree) {
  std::vector<DumpedRow> dumped;
  std::optional<int> board_depth;
  for (const std::string& line : tree) {
    const auto c = ParseDumpedControl(line);
    if (!c) continue;
    // Lines before the board are skipped; the first ListUI named Rates sets the depth that rows
    // and cells are measured from.
    if (!board_depth) {
      if (c->kind == kBoardKind && c->name == kBoardName) board_depth = c->depth;
      continue;
    }
    // The first control at or above the board's depth ends the board.
    if (c->depth <= *board_depth) break;
    if (c->depth == *board_depth + 1) {
      dumped.push_back({c->visible, {}});
    } else if (c->depth == *board_depth + 2 && !dumped.empty()) {
      dumped.back().children.push_back(*c);
    }
  }

  std::vector<BoardRow> rows;
  for (const DumpedRow& d : dumped) {
    // Rows with fewer than five cells are skipped, which keeps the fixed child indexes below in
    // range.
    if (!d.visible || d.children.size() < kRowChildren) continue;
    const DumpedControl& name = d.children[kNameChild];
    if (!name.visible || name.text.empty()) continue;
    rows.push_back(
        {name.text, d.children[kBidChild].text, d.children[kHighChild].text, d.children[kLowChild].text});
  }
  return rows;
}

std::size_t DisplayWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (char32_t c : platform::text::from_utf8(utf8)) width += IsWide(c) ? 2 : 1;
  return width;
}

std::vector<std::string> FormatBoard(const std::vector<BoardRow>& rows, QuoteSource source) {
  using Cells = std::array<std::string, 4>;
  // The header row takes part in the width pass, so each column is at least as wide as its title.
  std::vector<Cells> table{{"symbol", "bid", "high", "low"}};
  for (const BoardRow& r : rows) table.push_back({r.Symbol, r.Bid, r.High, r.Low});
  std::array<std::size_t, 4> widths{};
  for (const Cells& cells : table) {
    for (std::size_t i = 0; i < cells.size(); ++i) widths[i] = std::max(widths[i], DisplayWidth(cells[i]));
  }

  std::vector<std::string> lines;
  lines.push_back(source == QuoteSource::kLive ? "quote board, live quotes from the trading terminal:"
                                               : "quote board, delayed quotes from the web server:");
  for (const Cells& cells : table) {
    std::string line = " ";
    for (std::size_t i = 0; i < cells.size(); ++i) {
      line += ' ';
      line += cells[i];
      // Pads every cell but the last to its column width plus one blank: with a bid column 6 wide,
      // "1.08" (4) gets 3 blanks.
      if (i + 1 < cells.size()) line.append(widths[i] - DisplayWidth(cells[i]) + 1, ' ');
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace tolvane::run_view
