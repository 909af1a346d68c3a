/*
 * Turns a WM_SETTINGS_COMMAND into a plan without touching any window, and maps a tab option name
 * to its page index in kPages order.
 */
#include "client/popups/settings_command.h"

#include <array>

#include "client/market/rate_setup.h"

namespace tolvane::market {

namespace {
// Pages of "switch" in order.
constexpr std::array<std::string_view, 5> kPages = {"SystemSetup", "ImportantData", "VoicePrice", "TradeAlert",
                                                    "TradeTraing"};
}  // namespace

// Linear search: "VoicePrice" gives 2, and an unknown or empty name gives nothing.
std::optional<int> TabPage(std::string_view option_name) {
  for (std::size_t i = 0; i < kPages.size(); ++i)
    if (kPages[i] == option_name) return static_cast<int>(i);
  return std::nullopt;
}

SettingsCommandPlan PlanSettingsCommand(platform::desktop::WParam command, platform::desktop::LParam row,
                                        bool alert_editing) {
  SettingsCommandPlan plan;
  const bool row_ok = row >= 0 && row < kBoardRowCount;
  switch (command) {
    case 0:
    case 1:
      if (!row_ok) break;
      plan.VoiceRow = static_cast<int>(row);
      plan.VoiceOn = command == 1;
      break;
    case 2:
      plan.Tab = "ImportantData";
      if (!alert_editing) plan.CurrencyItem = 2;
      break;
    case 3:
      plan.Tab = "VoicePrice";
      break;
    case 4:
      if (!row_ok) break;
      plan.Tab = "TradeAlert";
      // The chained assignment gives both fields the board row, so row 3 gives CurrencyItem 3 and
      // PriceRow 3. While an alert is being edited, only Tab is set.
      if (!alert_editing) plan.CurrencyItem = plan.PriceRow = static_cast<int>(row);
      break;
    case 5:
      plan.Tab = "SystemSetup";
      break;
    case 6:
      plan.Tab = "TradeTraing";
      break;
    default:
      break;
  }
  return plan;
}

}  // namespace tolvane::market
