/*
 * Builds the trade-master labels and option states from the session's names. An empty name gives
 * its "none" text and turns off the related options; otherwise the window shows a label and a
 * validity line in red.
 */
#include "client/popups/trader_labels.h"

#include "client/session/validity_date.h"

namespace tolvane::market {

namespace {
// The date is formatted by FormatValidityDate and wrapped in a red colour tag.
std::string ValidityText(const std::string& validity) {
  return "有效期：<c #FF0000>" + session::FormatValidityDate(validity) + "</c>";
}
}  // namespace

TraderLabels ComposeTraderLabels(const TraderInfo& info) {
  TraderLabels out;
  if (info.SystemTraderName.empty()) {
    out.SysTrader = "无";
    out.SysTradeAutoEnabled = false;
  } else {
    // The system trader shows a fixed label, never its name.
    out.SysTrader = "<c #0000FF>系统</c>";
    out.SysLittime = ValidityText(info.SystemTraderValidity);
  }
  if (info.OwnTraderName.empty()) {
    out.MyTrader = "没有指定";
    out.MyTradeTipEnabled = false;
    out.MyTradeTipSelected = false;
    out.MyTradeAutoEnabled = false;
  } else {
    out.MyTrader = info.OwnTraderName;
    out.MyLittime = ValidityText(info.OwnTraderValidity);
  }
  return out;
}

}  // namespace tolvane::market
