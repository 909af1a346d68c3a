#pragma once
// WM_SETTINGS_COMMAND, decided without windows: which tab to open, which
// voice row to switch and which presets of the alert editor to apply.
//
//   0 / 1  the voice switch of row lParam off / on
//   2      ImportantData; the alert editor's currency list on item 2
//   3      VoicePrice
//   4      TradeAlert; currency item lParam and the bid of board row lParam
//          as the target price
//   5      SystemSetup
//   6      TradeTraing
// Anything else does nothing. A row outside 0-7 makes 0, 1 and 4 do
// nothing. While an alert edit is open the presets are skipped (they would
// overwrite the edit); the tab still opens.

#include <optional>
#include <string_view>

#include "platform/desktop/message.h"

namespace tolvane::market {

struct SettingsCommandPlan {
  std::string_view Tab;            // empty: no tab
  int VoiceRow = -1;               // -1: no voice switch
  bool VoiceOn = false;
  int CurrencyItem = -1;           // -1: leave the currency list
  int PriceRow = -1;               // -1: leave the target price
};

SettingsCommandPlan PlanSettingsCommand(platform::desktop::WParam command, platform::desktop::LParam row,
                                        bool alert_editing);

// Page of the tab layout "switch" for a tab option name, or nothing.
std::optional<int> TabPage(std::string_view option_name);

}  // namespace tolvane::market
