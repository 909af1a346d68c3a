#pragma once
// One price alert of the alert-and-settings window; kept in config.xml as a
// TradeAlert_child (all fields but Target, Editing and Description).

#include <string>

#include "client/base/table_sizes.h"

namespace tolvane::market {

struct AlertEntry {
  std::string Rats;         // symbol code, as EURUSD
  std::string Price;        // target price as typed
  float Target = 0.0f;      // Price read with "%f"
  int Way = 0;              // above 0: fires when the price rises above Target; else when it falls below
  int Num = 0;              // reports left
  int SoundType = 1;        // 1 or 2: the alarm sound; any other value has none
  bool Voice = false;       // speak the alert
  bool Notify = false;      // tray balloon
  bool Sms = false;         // text-message mark (nothing is sent)
  bool Alerted = false;     // fired, waiting to be reported
  bool Editing = false;     // open in the editor
  std::string Description;  // balloon and spoken text
  std::string Plan;         // the trade plan
};

}  // namespace tolvane::market
