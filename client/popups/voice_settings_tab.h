#pragma once
// The VoicePrice page of the alert-and-settings window: the symbol of each
// quote-board row (Currency_1 ... Currency_8) and how prices are spoken
// (CheckV1 ... CheckV8, CheckName1 ... CheckName8, ChooseDots / ChooseTime
// with PerDots / PerTimes).
//
// - Opening the page shows the board as it is: each list on its row's
//   symbol. With a trading terminal attached, the lists show the
//   terminal's symbols in their first item and cannot be changed.
// - The speaking options take effect at once; ButtonVoice_Ok applies the
//   symbols (refused with a box per repeated symbol), and the board shows
//   them at once from the last delayed-quote file. A row whose symbol
//   changed starts its spoken prices afresh from the new symbol's price.
// - ButtonVoice_Apply speaks every switched-on row once, with the price
//   its board row shows now; the text travels in the message.

#include "client/popups/important_tab.h"

namespace tolvane::market {

class VoiceSettingsTab : public ImportantTab {
 public:
  VoiceSettingsTab(PopImportantInstance& important, const EditorLinks& links);

 private:
  bool Mt4Attached() const { return links_.mt4_attached && links_.mt4_attached(); }
  void OpenPage(PopImportant& w);
  void OnBoardChoice(PopImportant& w, int row);
  void ChooseMode(PopImportant& w, bool by_points);
  void Apply(PopImportant& w);
  void Preview(PopImportant& w);
};

}  // namespace tolvane::market
