// The trading-terminal bridge of the main view: finds up to three terminals
// on this desktop, attaches to the chosen one's Market Watch list and, every
// 500 ms, copies its first eight rows into the quote board, the price
// windows and the alert editor's currency list; when no terminal is left it
// falls back to the delayed quotes and says so in a balloon.
//
// - Discover (IDT_MT4_DISCOVER, every 3 s, with Attach): the terminal choice
//   Select_Mt4 of the alert-and-settings window shows one item per terminal
//   with its cut title.
// - Attach: only a terminal whose list answers is attached ("mt4服务器已连接！");
//   one without a list is tried again at every discovery, and the delayed
//   board stays as it is meanwhile.
// - Read (IDT_MT4_READ, while the service switch is on): the first read
//   after an attach shows every row in grey and hides the rows the list
//   does not have; later reads write and announce the rows whose bid
//   changed (WM_BOARD_ROW_CHANGED, the 200 ms highlight). A read that fails
//   (the terminal ended, a request failed or timed out) shows "XXXXXX" rows,
//   stops the reads and ends the rows' spoken prices; the next discovery
//   without a terminal goes back to the delayed quotes.
// - Choose (WM_MAIN_ACTION 'c'): attaches to the chosen terminal; a choice
//   whose list does not answer while attached is a failed read.
//
// UI thread only; every request to a terminal has a time limit.
#pragma once

#include <array>
#include <string>

#include "client/market/market_watch_reader.h"
#include "client/market/terminal_discovery.h"
#include "client/main_view/main_view.h"

namespace tolvane {

inline constexpr char kBalloonTitle[] = "Tolvane：";
inline constexpr char kAttachedText[] = "mt4服务器已连接！";
inline constexpr char kDelayedText[] = "当前为延时报价，即时行情请重新连接mt4软件！";

class TerminalBridge {
 public:
  // The bridge reaches the alert-and-settings window, the price windows,
  // the balloons and the service switch through the view's host.
  explicit TerminalBridge(MainView& view);

  void Discover();
  void Attach();
  void Read();
  void SwitchToDelayedQuotes();
  // The user chose terminal `index` (0-2).
  void Choose(int index);
  // IDT_MT4_READ: a read while the service switch is on.
  void OnReadTick();

  const market::Mt4Terminals& terminals() const { return terminals_; }
  int TerminalCount() const { return terminal_count_; }
  bool FirstPassDone() const { return first_pass_done_; }

 private:
  platform::desktop::Hwnd main() const { return host_.main_window(); }
  // Finds the chosen terminal's list; when it answers, the bridge is
  // attached to it and the reads start.
  bool FindList();
  void ShowFailure();
  void FirstPass(const std::vector<market::MarketWatchRow>& rows);
  void LaterPass(const std::vector<market::MarketWatchRow>& rows);
  void HideRowsFrom(int count);
  void ShowAllRows();
  void SetAllVoiceRowsLive(bool live);
  std::array<std::string, tolvane::kBoardRowCount> BoardNames() const;

  MainView& view_;
  MainViewHost& host_;
  market::Mt4Terminals terminals_{};
  int terminal_count_ = 0;
  bool first_pass_done_ = false;
};

}  // namespace tolvane
