#pragma once
// What a person sees of a run of the client: its journal read line by line,
// turned into the quote board as a table (after the first quotes, and again
// whenever the board or the source of its quotes changes) and the journal's
// balloons, message boxes, spoken texts, the updater's status lines (but its
// blank ones) and errors as they come.
//
// The board comes from the dumps of the main window ("dump: begin
// UISkin_main.xml" ... "dump: end UISkin_main.xml") that the run's script
// asks for; lines of other threads may arrive in the middle of a dump. The
// source of the quotes is the one the client last announced in a balloon:
// delayed from the web server until it says a trading terminal is connected,
// and again once it says it is back on delayed quotes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/run-view/board_table.h"

namespace tolvane::run_view {

class RunView {
 public:
  // The lines to show for one journal line; usually none.
  std::vector<std::string> Take(std::string_view line);

 private:
  struct ShownBoard {
    std::vector<BoardRow> rows;
    QuoteSource source;
    friend bool operator==(const ShownBoard&, const ShownBoard&) = default;
  };

  std::vector<std::string> EndOfDump();

  bool in_main_dump_ = false;
  std::vector<std::string> dump_;
  QuoteSource source_ = QuoteSource::kDelayed;
  std::optional<ShownBoard> shown_;
};

}  // namespace tolvane::run_view
