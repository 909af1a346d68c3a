#pragma once
// The demo data folder: the texts and levels from which the server builds
// its files. All text files are UTF-8; lines starting with '#' are comments.
//
//   version.txt        the current client version, one line
//   release_notes.txt  one note per line (joined with "|" in the descriptor)
//   symbols.txt        "SYMBOL LEVEL" per line for the 18 trading symbols;
//                      the digits after the point give the decimals
//   flash_news.txt     blocks of two lines (title, content), blank-line separated
//   feed_analysis.txt, feed_news.txt, feed_views.txt
//                      blocks of two lines (title, description)
//   calendar.txt       "OFFSET|event|importance|previous|forecast|actual";
//                      OFFSET is in minutes from the day's anchor (+5, -30)
//   finance.txt        "HH:MM|place|currency|event"
//   pages/             the HTML pages served as they are

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tools::demo_web {

// The trading symbols in the order the client's rate table uses.
inline constexpr std::array<std::string_view, 18> symbol_list = {
    "EURUSD", "AUDUSD", "GBPUSD", "USDJPY", "USDCHF", "GBPJPY", "EURGBP", "EURJPY", "XAUUSD",
    "USDCAD", "EURCHF", "EURCAD", "EURAUD", "GBPCHF", "CHFJPY", "XAGUSD", "CADJPY", "AUDJPY"};

struct SymbolLevel {
  std::string symbol;
  std::int64_t points = 0;  // level in units of the last decimal
  int decimals = 0;
};

struct NewsText {
  std::string title;
  std::string body;
};

struct CalendarEntry {
  int offset_minutes = 0;
  std::string event, importance, before, after, actual;
};

struct FinanceEntry {
  std::string time, address, currency, event;
};

struct DemoData {
  std::filesystem::path folder;
  std::string version;
  std::vector<std::string> release_notes;
  std::vector<SymbolLevel> symbols;  // symbol_list order
  std::vector<NewsText> flash_news, analysis_feed, news_feed, views_feed;
  std::vector<CalendarEntry> calendar;
  std::vector<FinanceEntry> finance;
};

// Reads the whole folder; throws std::runtime_error naming the file and line
// of the first fault.
DemoData load_demo_data(const std::filesystem::path& folder);

}  // namespace tools::demo_web
