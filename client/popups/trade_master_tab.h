#pragma once
// The trade-master requests of the alert-and-settings window: add_single
// asks the server for the trade master typed into My_Trader, del_single
// cancels the own one. "Has a trade master" is the session's OwnTraderName
// now, neither empty nor "没有指定". A refused request ("出错！") puts that
// name back into My_Trader; a typed name that would break the protocol's
// fields is refused with its box and nothing is sent. Nothing changes here
// when a request is sent: the server's answer does it.

#include "client/popups/important_tab.h"

namespace tolvane::market {

class TradeMasterTab : public ImportantTab {
 public:
  TradeMasterTab(PopImportantInstance& important, const EditorLinks& links);

 private:
  std::string OwnTrader() const { return links_.own_trader_name ? links_.own_trader_name() : std::string(); }
  bool HasOwnTrader() const;
  void Apply(PopImportant& w) const;
  void Cancel(PopImportant& w) const;
  // The box, then My_Trader shows the own trade master again.
  void Refuse(PopImportant& w, std::string_view text) const;
  void Send(PopImportant& w, const std::optional<std::string>& wire) const;
};

}  // namespace tolvane::market
