// terminal-sim: stands in for a trading terminal on this desktop, so the
// client's terminal bridge can be built and tried. See sim_options.h for the
// command line. Several may run at once.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/desktop/app_identity.h"
#include "platform/desktop/journal.h"
#include "platform/desktop/message_loop.h"
#include "platform/desktop/remote/remote_desktop.h"
#include "tools/terminal-sim/sim_options.h"
#include "tools/terminal-sim/terminal_window.h"

int main(int argc, char** argv) {
  // On the client's desktop (TOLVANE_DESKTOP), nothing of its own to read.
  platform::desktop::set_app_identity({"", "", "", "tolvane"});
  platform::desktop::set_journal_keeping(platform::desktop::JournalKeeping::for_script);
  std::string error;
  auto options = terminal_sim::parse_options(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!options) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  std::optional<terminal_sim::QuoteTable> table = terminal_sim::QuoteTable::built_in();
  if (!options->rows_file.empty()) table = terminal_sim::QuoteTable::from_file(options->rows_file, &error);
  if (!table) {
    std::fprintf(stderr, "terminal-sim: %s\n", error.c_str());
    return 2;
  }
  if (options->rows) table->keep_first(static_cast<std::size_t>(*options->rows));
  if (!platform::desktop::enable_cross_process(&error)) {
    std::fprintf(stderr, "terminal-sim: %s\n", error.c_str());
    return 1;
  }
  terminal_sim::TerminalWindow window(*options, std::move(*table));
  if (!window.create()) {
    std::fprintf(stderr, "terminal-sim: cannot create the terminal window\n");
    return 1;
  }
  return platform::desktop::run();
}
