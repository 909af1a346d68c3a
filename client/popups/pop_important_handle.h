#pragma once
// PopImportantHandle: the one way to reach the alert-and-settings window
// from the rest of the client. It exists before the window (the start-up
// step makes the window later) and after it: its router takes the areas'
// handlers from the start, and every intent does nothing (answers false)
// while there is no window. The client's instance is a
// PopImportantInstance; tests give their own.
//
// UI thread only, except hwnd(), which any thread may read.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/market/config_reader.h"
#include "client/market/rate_setup.h"
#include "client/market/settings.h"
#include "client/base/router.h"
#include "client/base/trader_display.h"
#include "platform/desktop/message.h"
#include "platform/kit/control.h"

namespace tolvane::market {

class PopImportantHandle : public TraderDisplay {
 public:
  // The window, target of WM_SETTINGS_COMMAND; 0 before it exists and after
  // it is gone.
  virtual platform::desktop::Hwnd hwnd() const { return 0; }
  // The window's router: it calls it after its own cases, for messages,
  // the timers 14, 16 and 117, and notifications (a tab's click included,
  // after the tab's page was shown).
  Router& router() { return router_; }

  // Trade masters (WM_MAIN_COMMAND 28, 30, 31 and the chat lines).
  // 28: with no own trade master named, or My_TradeTip enabled, My_TradeTip
  // is unselected and disabled and My_TradeAuto disabled; otherwise both are
  // enabled and My_TradeTip selected.
  virtual void SetOwnTradeMasterOptions(bool /*named*/) {}
  // 31: without a system trade master Sys_TradeAuto is disabled; with one
  // Sys_TradeTip is enabled and selected and Sys_TradeAuto enabled.
  virtual void SetSystemTradeMasterOptions(bool /*present*/) {}
  // The requests to apply for or cancel a trade master (add_single,
  // del_single).
  virtual void EnableTraderRequests(bool /*enabled*/) {}
  // My_TradeTip (own) or Sys_TradeTip selected: trade lines come with
  // their notice.
  virtual bool TradeTipSelected(bool /*own*/) const { return false; }

  // The quote board: the alert editor's currency item of a board row, and
  // the voice-price row of a board row (symbol and bid, live).
  virtual void SetAlertCurrency(int /*row*/, std::string_view /*text*/) {}
  virtual void SetVoicePriceRow(int /*row*/, std::string_view /*symbol*/, std::string_view /*bid*/) {}
  // Live of a board row's voice-price row: off, the row is not spoken.
  virtual void SetVoiceRowLive(int /*row*/, bool /*live*/) {}
  // The Chinese display name of a symbol (SymbolDisplayName); the code
  // itself while there is no window.
  virtual std::string SymbolName(std::string_view symbol) { return std::string(symbol); }

  // The trading-terminal bridge: the terminal choice Select_Mt4 (the
  // terminals' titles, enabled, the chosen item selected, which raises its
  // item-select), and the board choices Currency_1 to Currency_8, locked on
  // the rows' symbols while a terminal supplies the board.
  virtual void ShowTerminals(const std::vector<std::string>& /*titles*/) {}
  virtual bool TerminalChoiceEnabled() const { return false; }
  virtual void EnableTerminalChoice(bool /*enabled*/) {}
  virtual void SelectTerminal(int /*index*/) {}
  virtual void LockBoardChoices(const std::array<std::string, kBoardRowCount>& /*names*/) {}
  virtual void UnlockBoardChoices(const std::array<std::string, kBoardRowCount>& /*names*/) {}

  // The speech thread's previews (run on the UI thread): the voice page's
  // button waiting or back, the training page's preview ended.
  virtual void SetVoicePreviewWaiting(bool /*waiting*/) {}
  virtual void EndTrainingPreview() {}

  // The calendar: adds a row to Important_List. Answers the row back when
  // the window has no such list (the caller keeps it).
  virtual std::unique_ptr<platform::kit::Control> AddImportantRow(
      std::unique_ptr<platform::kit::Control> row) {
    return row;
  }

  // Settings: after the start-up read of config.xml, and before a save.
  virtual void ApplyLoadedSettings(const ConfigReadResult& /*result*/) {}
  virtual void CollectSettings(Settings& /*settings*/) const {}

 private:
  Router router_;
};

}  // namespace tolvane::market
