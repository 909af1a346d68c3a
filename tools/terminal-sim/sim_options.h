#pragma once
// Command line of the terminal simulator.
//
//   terminal-sim [--title TEXT] [--no-dash] [--account N] [--no-list]
//                [--rows N] [--rows-file PATH] [--tick-ms MS] [--quit-after S]
//
//   --title       window title (default "Broker Demo - <account>: Demo Account - [EURUSD,H1]")
//   --no-dash     default title without any "-"
//   --account     account number in the default title (default 12345678)
//   --no-list     no Market Watch list among the children
//   --rows        keep only the first N rows
//   --rows-file   rows from a file instead of the built-in symbols
//   --tick-ms     price movement period; 0 keeps the prices still (default 500)
//   --quit-after  end after S seconds; 0 runs until closed (default 0)
//
// While it runs, tests steer it with the control message of sim_control.h.

#include <optional>
#include <string>
#include <vector>

namespace terminal_sim {

struct SimOptions {
  std::string title;
  bool no_list = false;
  std::optional<int> rows;
  std::string rows_file;
  int tick_ms = 500;
  int quit_after_s = 0;
};

// Parses argv[1...]; on a bad argument returns nullopt and says why in *error.
std::optional<SimOptions> parse_options(const std::vector<std::string>& args, std::string* error);

}  // namespace terminal_sim
