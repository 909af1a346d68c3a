#pragma once
// The check dialog (dialog 103, "软件升级", CheckUpdata): shown modally
// inside the main dialog's start when no client runs. "下一步" (1013) starts
// one check and is then disabled, so two checks never race; the check
// thread closes the dialog. Closed by the user, it simply ends.

#include "updater/logic/update_check.h"
#include "updater/ui/skin_dialog.h"

namespace morvask {

class CheckDialog : public SkinDialog {
 public:
  CheckDialog(CheckJob job, platform::desktop::Hwnd main_dialog);
  void notify(platform::kit::Notification& n) override;

 private:
  void OnCheckNext();

  CheckJob job_;
  platform::desktop::Hwnd main_dialog_;
  bool started_ = false;
};

}  // namespace morvask
