#pragma once
// The TradeTraing page of the alert-and-settings window: the training text
// (TrainText), its interval (TrainTimes), the cycle on or off (Play, Stop),
// the spoken preview (ButtonTrain_Apply) and the start (ButtonTrain_Ok),
// which cuts the text into its lines and, with Play selected, arms the
// training-line timer (IDT_TRAINING_LINE) at the interval chosen then.
// Stop kills that timer at once. A right click in TrainText opens its
// copy-and-paste menu (CMenuWnd), whose commands come back here.
//
// The preview shows the text as a balloon and hands a copy to the speech
// thread, which gives the button back once it has spoken.

#include "client/popups/important_tab.h"

namespace tolvane::market {

inline constexpr std::string_view kPreviewButtonText = "试听";
inline constexpr std::string_view kPreviewWaitText = "请等待...";

class TrainingTab : public ImportantTab {
 public:
  TrainingTab(PopImportantInstance& important, const EditorLinks& links);

 private:
  void OpenPage(PopImportant& w) const;
  void Preview(PopImportant& w) const;
  void Start(PopImportant& w) const;
  void OpenMenu(PopImportant& w, platform::kit::Notification& n) const;
  // menu_Copy / menu_Paste: the text box takes the focus and the command.
  static void EditCommand(PopImportant& w, std::uint32_t message);
};

}  // namespace tolvane::market
