#pragma once
// The simulator's windows: the terminal's main window (class
// "MetaQuotes::MetaTrader::4.00") and its Market Watch list view (control id
// 35441, report mode, columns symbol, bid, ask, high, low), whose rows other
// processes read through the list-view requests.

#include <random>

#include "platform/desktop/remote/remote_list_view.h"
#include "platform/desktop/window.h"
#include "tools/terminal-sim/quote_table.h"
#include "tools/terminal-sim/sim_options.h"

namespace terminal_sim {

inline constexpr const char* kTerminalClass = "MetaQuotes::MetaTrader::4.00";
inline constexpr int kMarketWatchId = 35441;

// The Market Watch list: a child window that answers its rows.
class MarketWatch : public platform::desktop::WindowHandler, public platform::desktop::ListViewDataProvider {
 public:
  explicit MarketWatch(QuoteTable table) : table_(std::move(table)) {}
  platform::desktop::LResult handle_message(const platform::desktop::Message& msg) override;
  int row_count() override { return table_.row_count(); }
  std::string cell_text(int row, int column) override { return table_.cell(row, column); }
  void step(std::mt19937& random) { table_.step(random); }

 private:
  QuoteTable table_;
  platform::desktop::Hwnd hwnd_ = 0;
};

class TerminalWindow : public platform::desktop::WindowHandler {
 public:
  TerminalWindow(const SimOptions& options, QuoteTable table);
  // Creates the windows and arms the timers; false when creation failed.
  bool create();
  platform::desktop::LResult handle_message(const platform::desktop::Message& msg) override;

 private:
  static constexpr std::uint32_t kTickTimer = 1;
  static constexpr std::uint32_t kQuitTimer = 2;
  SimOptions options_;
  MarketWatch list_;
  platform::desktop::Hwnd hwnd_ = 0;
  platform::desktop::Hwnd list_hwnd_ = 0;
  std::mt19937 random_;
};

}  // namespace terminal_sim
