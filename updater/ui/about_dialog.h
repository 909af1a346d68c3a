#pragma once
// The about box (dialog 100, "软件信息"): the program's name, one credit
// line, the maker's web address and "确定".

#include <string>

#include "updater/ui/skin_dialog.h"

namespace morvask {

class AboutDialog : public SkinDialog {
 public:
  explicit AboutDialog(std::string web_server);
  void notify(platform::kit::Notification& n) override;

 protected:
  void InitDialog() override;

 private:
  std::string web_server_;
};

// Runs the about box modally over the owner.
void ShowAboutBox(platform::desktop::Hwnd owner, const std::string& web_server);

}  // namespace morvask
