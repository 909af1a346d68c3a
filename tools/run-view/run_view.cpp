/*
 * Filters journal lines one at a time. Main-window dump lines are gathered between the begin and
 * end markers and turned into a board table at the end marker. Balloons update the quote source,
 * and lines with the listed prefixes pass through unchanged. The quote source and the last shown
 * board persist across calls.
 */
#include "tools/run-view/run_view.h"

#include <array>

namespace tolvane::run_view {
namespace {

constexpr std::string_view kDumpPrefix = "dump: ";
constexpr std::string_view kMainDumpBegin = "dump: begin UISkin_main.xml";
constexpr std::string_view kMainDumpEnd = "dump: end UISkin_main.xml";
// The balloons in which the client announces its source of quotes.
constexpr std::string_view kTerminalConnected = "mt4服务器已连接！";
constexpr std::string_view kBackToDelayed = "当前为延时报价";
// Journal lines shown as they are (status: the updater's list of steps).
constexpr std::array<std::string_view, 7> kShownPrefixes = {
    "balloon: ", "box: ", "speak: ", "status: ", "error: ", "skin-error: ", "script: FAILED"};
// The updater's blank status lines.
constexpr std::string_view kBlankStatus = "status:  ";

}  // namespace

std::vector<std::string> RunView::Take(std::string_view line) {
  if (line == kMainDumpBegin) {
    in_main_dump_ = true;
    dump_.clear();
    return {};
  }
  // The end marker counts only inside a main dump. Every other "dump: " line, including other
  // windows' markers, is swallowed below.
  if (in_main_dump_ && line == kMainDumpEnd) {
    in_main_dump_ = false;
    return EndOfDump();
  }
  if (line.starts_with(kDumpPrefix)) {
    if (in_main_dump_) dump_.emplace_back(line.substr(kDumpPrefix.size()));
    return {};
  }
  if (line.starts_with("balloon: ")) {
    // Both checks run, so a balloon holding both texts leaves the source delayed.
    if (line.find(kTerminalConnected) != std::string_view::npos) source_ = QuoteSource::kLive;
    if (line.find(kBackToDelayed) != std::string_view::npos) source_ = QuoteSource::kDelayed;
  }
  if (line == kBlankStatus) return {};
  for (std::string_view prefix : kShownPrefixes) {
    if (line.starts_with(prefix)) return {std::string(line)};
  }
  return {};
}

std::vector<std::string> RunView::EndOfDump() {
  ShownBoard board{BoardFromDump(dump_), source_};
  dump_.clear();
  // Nothing is printed when the board is empty or equals, in rows and source, the one last
  // printed.
  if (board.rows.empty() || board == shown_) return {};
  shown_ = board;
  return FormatBoard(board.rows, board.source);
}

}  // namespace tolvane::run_view
