// A message box drawn as a skinned window (class "#32770"): the caption, the
// text wrapped to the box, and the buttons of its kind. Enter presses the
// first button; Escape and the caption's close box give Cancel / No (OK for
// a box with OK only).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/desktop/modal.h"
#include "platform/kit/popup_window.h"

namespace platform::kit {

class BoxWindow : public PopupWindow {
 public:
  // Shows the box over its owner (or the primary work area) and serves the
  // calling thread's loop until a button is pressed; nullopt when the loop
  // ended by a quit or the box could not be made.
  static std::optional<int> run(platform::desktop::Hwnd owner, std::string_view text,
                                std::string_view caption, platform::desktop::BoxButtons buttons);

  std::string window_class_name() const override { return "#32770"; }
  void notify(Notification& n) override;

  // The skin of such a box (tests look at it).
  static std::string skin_for(std::string_view text, std::string_view caption,
                              platform::desktop::BoxButtons buttons);

 protected:
  std::string skin_file() const override { return "#box"; }
  std::string skin_text() const override { return skin_; }
  platform::desktop::LResult on_message(const platform::desktop::Message& msg) override;

 private:
  struct Answer {
    std::optional<int> button;
  };
  BoxWindow(std::string skin, platform::desktop::BoxButtons buttons, std::shared_ptr<Answer> answer)
      : skin_(std::move(skin)), buttons_(buttons), answer_(std::move(answer)) {}
  void answer(int button);

  std::string skin_;
  platform::desktop::BoxButtons buttons_;
  std::shared_ptr<Answer> answer_;
};

}  // namespace platform::kit
