// What the server session shows of the trade masters: the labels and the
// entry of the alert-and-settings window. The login window holds one
// (client/popups/pop_important_handle.h); every method does nothing
// while that window does not exist. UI thread only.
#pragma once

#include <string_view>

namespace tolvane {

class TraderDisplay {
 public:
  virtual ~TraderDisplay() = default;
  // The own trade master's name (My_Trader) and validity line (My_littime).
  virtual void ShowOwnTrader(std::string_view /*name*/) {}
  virtual void ShowOwnTraderValidity(std::string_view /*text*/) {}
  // The system trade master's label (Sys_Trader) and validity line
  // (Sys_Littime).
  virtual void ShowSystemTrader(std::string_view /*label*/, std::string_view /*validity*/) {}
  // The entry for the own trade master's name (My_Trader).
  virtual void EnableOwnTraderEntry(bool /*enabled*/) {}
};

}  // namespace tolvane
