// PopMessage: the one message box of the server session's results. Created
// hidden at start and shown with each new text (the previous one is
// replaced). Its buttons, Alt+F4 and the close message only hide it: the
// window lives until the process ends, because the session keeps using it.
#pragma once

#include <string_view>

#include "platform/kit/popup_window.h"

namespace tolvane {

class PopMessage : public platform::kit::PopupWindow {
 public:
  // Creates the 260 x 150 topmost pop-up, centred and hidden. Answers the
  // object, or nullptr when the window couldn't be made.
  static PopMessage* Create();

  // Sets the text of MessageShow, shows the window and gives it the focus.
  void ShowText(std::string_view text);

  void notify(platform::kit::Notification& n) override;

 protected:
  std::string skin_file() const override { return "messagebox.xml"; }
  void init_window() override;
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;

 private:
  platform::kit::Control* message_show_ = nullptr;
  platform::kit::Control* close_btn_ = nullptr;
  platform::kit::Control* ok_btn_ = nullptr;
};

}  // namespace tolvane
