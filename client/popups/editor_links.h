#pragma once
// What the editors of the alert-and-settings window reach outside it: the
// quote board, the speech thread, the server session, the trading-terminal
// bridge, the symbols' display names and the autostart entry. The window's
// own links (main window, settings model, board bids) come with the window.
// Every function may be empty: it then answers nothing (or false, 0, "").

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "client/market/config_reader.h"
#include "platform/desktop/message.h"

namespace tolvane::market {

struct EditorLinks {
  // The NameLabel text of a quote-board row.
  std::function<std::string(int row)> board_name;
  // The speech thread, the target of the previews' thread messages.
  std::function<platform::desktop::ThreadId()> speech_thread;
  // Sends wire bytes (outgoing_lines.h) on the server session; false when
  // nothing was sent.
  std::function<bool(std::string_view wire)> send_to_server;
  // OwnTraderName as the session knows it now.
  std::function<std::string()> own_trader_name;
  // Every quote-board row counts as not shown yet (the next rates read
  // makes a first display of it), with no change highlight.
  std::function<void()> reset_board_rows;
  // Mt4Attached and Mt4TerminalIndex of the trading-terminal bridge.
  std::function<bool()> mt4_attached;
  std::function<int()> mt4_terminal_index;
  // SymbolDisplayName; empty: the symbol code itself.
  SymbolNamer display_name;
  // The autostart entry's folder and the program it starts.
  std::filesystem::path autostart_folder;
  std::filesystem::path program;
};

}  // namespace tolvane::market
