/*
 * Handles the add_single and del_single clicks of the trade-master page. Each click checks the
 * session's own trader name. It either refuses, showing a box and restoring My_Trader, or composes
 * a request line and hands it to the send link.
 */
#include "client/popups/trade_master_tab.h"

#include "client/session/outgoing_lines.h"

namespace tolvane::market {

namespace kit = platform::kit;

namespace {
constexpr std::string_view kNoTradeMaster = "没有指定";
constexpr std::string_view kFailed = "出错！";
}  // namespace

TradeMasterTab::TradeMasterTab(PopImportantInstance& important, const EditorLinks& links)
    : ImportantTab(important, links) {
  On(kit::kNotifyClick, "add_single", [this](PopImportant& w, kit::Notification&) { Apply(w); });
  On(kit::kNotifyClick, "del_single", [this](PopImportant& w, kit::Notification&) { Cancel(w); });
}

bool TradeMasterTab::HasOwnTrader() const {
  const std::string own = OwnTrader();
  // "没有指定" is the text shown when no trader is set, so it counts as no trader, the same as an
  // empty name.
  return !own.empty() && own != kNoTradeMaster;
}

void TradeMasterTab::Apply(PopImportant& w) const {
  if (HasOwnTrader()) return Refuse(w, "请先解除原来指定的认证交易师，再点击申请！");
  // Apply sends the name typed into My_Trader; Cancel sends the session's own name, not the typed
  // text.
  Send(w, session::ComposeApplyTrader(w.controls().My_Trader->text()));
}

void TradeMasterTab::Cancel(PopImportant& w) const {
  if (!HasOwnTrader()) return Refuse(w, "没有指定的交易师，不需要解除！");
  Send(w, session::ComposeCancelTrader(OwnTrader()));
}

void TradeMasterTab::Refuse(PopImportant& w, std::string_view text) const {
  ShowBox(w, {text, kFailed, false});
  w.controls().My_Trader->set_text(OwnTrader());
}

void TradeMasterTab::Send(PopImportant& w, const std::optional<std::string>& wire) const {
  // An empty optional means the compose step refused the name: a box reports it and nothing is
  // sent. With no send link, a valid line is not sent anywhere.
  if (!wire) {
    ShowBox(w, {session::kNameRefusedText, kFailed, false});
    return;
  }
  if (links_.send_to_server) links_.send_to_server(*wire);
}

}  // namespace tolvane::market
