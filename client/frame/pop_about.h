// PopAbout: the about box (About.xml). Each opening makes a new window of
// 400 x 300, topmost and centred; it shows the installed version and closes
// itself on "aboutok", or after opening the maker's page on "myLink".
#pragma once

#include <string>

#include "platform/kit/popup_window.h"

namespace tolvane {

class PopAbout : public platform::kit::PopupWindow {
 public:
  PopAbout(std::string version, std::string page) : version_(std::move(version)), page_(std::move(page)) {}

  // Makes and shows one about box; nullptr when the window couldn't be made.
  static PopAbout* Open(std::string version, std::string page);

  void notify(platform::kit::Notification& n) override;

 protected:
  std::string skin_file() const override { return "About.xml"; }
  void init_window() override;

 private:
  std::string version_;
  std::string page_;
};

}  // namespace tolvane
