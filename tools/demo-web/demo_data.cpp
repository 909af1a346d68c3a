/*
 * Reads the demo data folder into a DemoData and fails on the first malformed line with a
 * runtime_error of the form file:line: message. read_lines is the common reader: it trims each
 * line and drops '#' lines but keeps their original numbers. read_blocks, split, parse_offset and
 * parse_level interpret those lines for each kind of file. Symbol levels are reordered into
 * symbol_list order, and the calendar is sorted by offset, which release_times relies on.
 */
#include "tools/demo-web/demo_data.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include "platform/text/ascii.h"

namespace tools::demo_web {
namespace {

struct Line {
  int number;
  std::string text;
};

// Trimming carriage returns as well lets files with CRLF line ends parse like LF ones.
std::string trim(std::string_view s) { return std::string(platform::text::trim(s, " \t\r")); }

[[noreturn]] void fail(const std::filesystem::path& file, int line, const std::string& what) {
  throw std::runtime_error(file.string() + ":" + std::to_string(line) + ": " + what);
}

// All lines of a file, trimmed, comments dropped; blank lines kept (as empty
// texts) because they separate blocks.
std::vector<Line> read_lines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": cannot open demo data file");
  std::vector<Line> lines;
  std::string raw;
  int number = 0;
  // The number counts every raw line, comment lines included, so error messages point at the real
  // line of the file.
  while (std::getline(in, raw)) {
    ++number;
    std::string text = trim(raw);
    if (!text.empty() && text[0] == '#') continue;
    lines.push_back({number, std::move(text)});
  }
  return lines;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto pos = s.find(sep, start);
    // When sep is absent, pos is npos and the substring runs to the end, so "a||b" gives three
    // parts, the middle one empty, and an empty line gives one empty part.
    parts.push_back(trim(std::string_view(s).substr(start, pos - start)));
    if (pos == std::string::npos) break;
    start = pos + 1;
  }
  return parts;
}

std::vector<NewsText> read_blocks(const std::filesystem::path& file) {
  std::vector<NewsText> items;
  std::vector<Line> block;
  auto flush = [&] {
    if (block.empty()) return;
    // A block with one line or with three or more is rejected, and the error names the block's
    // first line.
    if (block.size() != 2) fail(file, block.front().number, "a block needs a title line and a text line");
    items.push_back({block[0].text, block[1].text});
    block.clear();
  };
  for (auto& line : read_lines(file)) {
    if (line.text.empty()) {
      flush();
    } else {
      block.push_back(std::move(line));
    }
  }
  // Flushes the last block when the file does not end with a blank line.
  flush();
  // A file with no blocks fails here, so every news pool in DemoData holds at least one item.
  if (items.empty()) fail(file, 0, "no items");
  return items;
}

int parse_offset(const std::filesystem::path& file, const Line& line, const std::string& text) {
  std::string_view digits = text;
  // from_chars does not accept a leading '+', so it is stripped first; "+5" parses as 5, while
  // "-30" goes through unchanged.
  if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Offsets beyond a day either way, trailing characters and empty text are all rejected.
  if (ec != std::errc() || end != digits.data() + digits.size() || value < -1439 || value > 1439) {
    fail(file, line.number, "bad minute offset '" + text + "'");
  }
  return value;
}

SymbolLevel parse_level(const std::filesystem::path& file, const Line& line) {
  const auto space = line.text.find_first_of(" \t");
  if (space == std::string::npos) fail(file, line.number, "expected 'SYMBOL LEVEL'");
  SymbolLevel level;
  level.symbol = line.text.substr(0, space);
  const std::string price = trim(std::string_view(line.text).substr(space));
  const auto dot = price.find('.');
  std::string digits = price;
  if (dot != std::string::npos) {
    // Decimals are the digits after the point, and the point is removed so the level becomes an
    // integer. "EURUSD 1.08345" gives 5 decimals and 108345 points, while "XAUUSD 2000" gives 0
    // decimals and 2000 points.
    level.decimals = static_cast<int>(price.size() - dot - 1);
    digits.erase(dot, 1);
  }
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level.points);
  // Rejects non-numbers, leftovers after the digits, zero or negative levels, and more than six
  // decimals.
  if (ec != std::errc() || end != digits.data() + digits.size() || level.points <= 0 || level.decimals > 6) {
    fail(file, line.number, "bad price level '" + price + "'");
  }
  return level;
}

}  // namespace

DemoData load_demo_data(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) {
    throw std::runtime_error(folder.string() + ": demo data folder does not exist");
  }
  DemoData data;
  data.folder = folder;

  // Only the first non-comment, non-blank line is taken as the version.
  for (const auto& line : read_lines(folder / "version.txt")) {
    if (!line.text.empty()) {
      data.version = line.text;
      break;
    }
  }
  if (data.version.empty() || data.version.size() > 19) {
    fail(folder / "version.txt", 1, "the version must be 1 to 19 characters");
  }

  for (const auto& line : read_lines(folder / "release_notes.txt")) {
    if (!line.text.empty()) data.release_notes.push_back(line.text);
  }

  const auto symbols_file = folder / "symbols.txt";
  std::vector<SymbolLevel> levels;
  for (const auto& line : read_lines(symbols_file)) {
    if (!line.text.empty()) levels.push_back(parse_level(symbols_file, line));
  }
  // The file's order and any extra symbols do not matter. Each listed symbol must appear, the
  // first matching line wins, and data.symbols ends up in symbol_list order.
  for (auto symbol : symbol_list) {
    const auto it = std::find_if(levels.begin(), levels.end(), [&](const SymbolLevel& l) { return l.symbol == symbol; });
    if (it == levels.end()) fail(symbols_file, 0, "no level for " + std::string(symbol));
    data.symbols.push_back(*it);
  }

  data.flash_news = read_blocks(folder / "flash_news.txt");
  data.analysis_feed = read_blocks(folder / "feed_analysis.txt");
  data.news_feed = read_blocks(folder / "feed_news.txt");
  data.views_feed = read_blocks(folder / "feed_views.txt");

  const auto calendar_file = folder / "calendar.txt";
  for (const auto& line : read_lines(calendar_file)) {
    if (line.text.empty()) continue;
    const auto f = split(line.text, '|');
    if (f.size() != 6) fail(calendar_file, line.number, "expected 6 fields separated by '|'");
    // Only the three importance strings named in the message are accepted.
    if (f[2] != "高" && f[2] != "中" && f[2] != "低") fail(calendar_file, line.number, "importance must be 高, 中 or 低");
    data.calendar.push_back({parse_offset(calendar_file, line, f[0]), f[1], f[2], f[3], f[4], f[5]});
  }
  // The count limits are checked only after the whole file is read.
  if (data.calendar.size() > 100) fail(calendar_file, 0, "at most 100 releases");
  // A stable sort keeps lines with equal offsets in file order, and it puts the smallest offset
  // first and the largest last, as release_times expects.
  std::stable_sort(data.calendar.begin(), data.calendar.end(),
                   [](const CalendarEntry& a, const CalendarEntry& b) { return a.offset_minutes < b.offset_minutes; });

  const auto finance_file = folder / "finance.txt";
  for (const auto& line : read_lines(finance_file)) {
    if (line.text.empty()) continue;
    const auto f = split(line.text, '|');
    if (f.size() != 4) fail(finance_file, line.number, "expected 4 fields separated by '|'");
    // Finance lines keep file order, and their time text is passed on without any check.
    data.finance.push_back({f[0], f[1], f[2], f[3]});
  }
  if (data.finance.size() > 20) fail(finance_file, 0, "at most 20 finance events");
  return data;
}

}  // namespace tools::demo_web
