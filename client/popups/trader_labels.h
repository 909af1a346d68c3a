#pragma once
// The trade-master controls of the alert-and-settings window as they are
// set when it is made: labels and option states from the names and
// validities the server session holds.

#include <optional>
#include <string>

namespace tolvane::market {

struct TraderInfo {
  std::string SystemTraderName;
  std::string SystemTraderValidity;  // Unix seconds in decimal, or an already formatted date
  std::string OwnTraderName;
  std::string OwnTraderValidity;
};

struct TraderLabels {
  std::string SysTrader;                  // Sys_Trader
  std::optional<std::string> SysLittime;  // Sys_Littime; nothing: left as it is
  bool SysTradeAutoEnabled = true;
  std::string MyTrader;                   // My_Trader
  std::optional<std::string> MyLittime;   // My_littime
  bool MyTradeTipEnabled = true;
  bool MyTradeTipSelected = true;
  bool MyTradeAutoEnabled = true;
  // Sys_TradeTip is selected in both cases.
};

TraderLabels ComposeTraderLabels(const TraderInfo& info);

}  // namespace tolvane::market
